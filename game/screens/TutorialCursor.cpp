/*
 * Moves and turns the hint every frame along the line from the vehicle to the target, taking the
 * map's x and z as the screen's x and y. Init has to run before the cursor can move, because
 * OnFrame gives up without the rectangle; SetTarget then switches the whole object on or off.
 */
#include "game/screens/TutorialCursor.h"

#include "core/ui/UiManager.h"
#include "game/world/WorldManager.h"

PLATFORM_REGISTER_TYPE(Crushline::TutorialCursor);

namespace Crushline {

void TutorialCursor::Init() {
    _rectTransform = GetComponent<Platform::UiRect>();
    GetObject().SetActive(false);
}

void TutorialCursor::SetTarget(Platform::SceneObject* target) {
    _worldTarget = target;
    _isShowing = target != nullptr;
    GetObject().SetActive(_isShowing);
}

Platform::Vec2 TutorialCursor::Offset(float dx, float dz, float clampRadius) {
    Platform::Vec2 offset{dx, dz};
    const float length = Platform::Length(offset);
    // With a radius of 100, (300, 400) has length 500 and is scaled by 0.2 to (60, 80). A shorter
    // vector is kept, so the cursor nears the centre as the vehicle arrives. The second test
    // avoids dividing by zero if the radius is negative.
    if (length > clampRadius && length > 0) offset *= clampRadius / length;
    return offset;
}

std::optional<Platform::Vec3> TutorialCursor::VehiclePosition() const {
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    if (!player) return std::nullopt;
    return player->GetTransform().Position();
}

void TutorialCursor::OnFrame() {
    if (!_canvas)
        if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance()) _canvas = ui->MainCanvas();
    Platform::SceneObject* target = _worldTarget.Get();
    Platform::UiRect* rect = _rectTransform.Get();
    if (!target || !rect) return;
    const std::optional<Platform::Vec3> vehicle = VehiclePosition();
    // Without a world or a player the cursor stays where it last stood.
    if (!vehicle) return;
    const Platform::Vec3 to = target->GetTransform().Position();
    const float dx = to.x - vehicle->x, dz = to.z - vehicle->z;
    // The rectangle is anchored at the centre of the full-screen page, which is the canvas centre.
    rect->SetAnchoredPosition(Offset(dx, dz, _clampRadius));
    // With the target exactly at the vehicle there is no direction to look along, so the last
    // rotation is kept.
    if (dx != 0 || dz != 0) GetTransform().SetRotation(Platform::Rotations::LookRotation({dx, dz, 0}, {0, 1, 0}));
}

}  // namespace Crushline
