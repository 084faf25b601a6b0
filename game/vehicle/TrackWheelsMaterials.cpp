/*
 * Scrolls the track textures by building up one offset in Rotate and writing it to the materials
 * of all the listed renderers. Because they share that offset, the tracks stay in step with each
 * other. Trails are found in Init and cleared through WheelTrails.
 */
#include "game/vehicle/TrackWheelsMaterials.h"

#include "game/vehicle/WheelTrails.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Material.h"

PLATFORM_REGISTER_TYPE(Crushline::TrackWheelsMaterials);

namespace Crushline {

void TrackWheelsMaterials::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_renderers", &TrackWheelsMaterials::_renderers)
        .Field("_offsetMultiplier", &TrackWheelsMaterials::_offsetMultiplier)
        .Field("_trails", &TrackWheelsMaterials::_trails);
}

void TrackWheelsMaterials::Init() {
    if (_trails.empty()) _trails = WheelTrails::Collect(GetObject());
}

void TrackWheelsMaterials::Rotate(float speed) {
    _offsetValue += Platform::Time::DeltaTime() * speed * _offsetMultiplier;
    // Keeps the offset small while driving forward: 0.95 plus a move of 0.1 gives 1.05, stored as
    // 0.05. On a repeating texture a shift of one whole tile does not show.
    if (_offsetValue > 1.f) _offsetValue -= 1.f;
    const Platform::Vec2 offset{0.f, _offsetValue};
    for (const auto& renderer : _renderers) {
        Platform::MeshRenderer* r = renderer.Get();
        // The count is checked before GetMaterial, so a renderer without materials is passed over.
        if (!r || r->MaterialCount() == 0) continue;
        Platform::Material& material = r->GetMaterial();
        material.SetTextureOffset("_MainTex", offset);
        material.SetTextureOffset("_BumpMap", offset);
    }
}

void TrackWheelsMaterials::ClearTrails() {
    WheelTrails::Clear(_trails);
}

void TrackWheelsMaterials::SetSelection(bool isSelected) {
    GetObject().SetActive(isSelected);
}

}  // namespace Crushline
