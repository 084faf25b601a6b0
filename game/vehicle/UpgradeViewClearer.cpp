/*
 * Keeps the sight line from the camera to the vehicle free by switching off the renderers of bots
 * that cover it. Each frame a physics box query gathers candidates, Blocks tests them against a
 * narrowing cone, and the result is compared with the list of hidden renderers to show some again
 * and hide others. That list is the only record of what was switched off, so each renderer must be
 * switched on again before its entry is dropped.
 */
#include "game/vehicle/UpgradeViewClearer.h"

#include "game/vehicle/CameraController.h"
#include "game/vehicle/LayerNames.h"
#include "game/zombies/Bot.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeViewClearer);

namespace Crushline {

namespace {

// Pass a live pointer: an entry whose object is gone yields null and would match a null argument.
bool Contains(const std::vector<Platform::Ref<Platform::SceneObject>>& list, const Platform::SceneObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == object; });
}

}  // namespace

void UpgradeViewClearer::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_cameraController", &UpgradeViewClearer::_cameraController)
        .Field("_hideMask", &UpgradeViewClearer::_hideMask)
        .Field("_vehicleRadius", &UpgradeViewClearer::_vehicleRadius)
        .Field("_vehicleSightHeight", &UpgradeViewClearer::_vehicleSightHeight);
}

void UpgradeViewClearer::OnStart() {
    if (!_cameraController) _cameraController = GetObject().GetComponent<CameraController>();
    // Sized rather than reserved, because the query writes into existing elements and takes the
    // vector's size as its limit.
    _found.resize(32);
    _blocking.reserve(32);
    _hidden.reserve(128);
}

bool UpgradeViewClearer::IsHidden(const Platform::SceneObject& object) const {
    return std::any_of(_hidden.begin(), _hidden.end(),
                       [&](const HiddenRenderer& h) { return h.Owner.Get() == &object; });
}

void UpgradeViewClearer::OnAfterFrame() {
    const CameraController* controller = _cameraController.Get();
    const Platform::Camera* camera = controller ? controller->Camera() : nullptr;
    const Platform::SceneObject* vehicle = controller ? controller->Target() : nullptr;
    // Leaving the upgrade view, or losing the camera or the vehicle, brings everything back once;
    // later frames find the list empty and do nothing.
    if (!camera || !vehicle || controller->State() != CameraState::PlayerUpgradeView) {
        if (!_hidden.empty()) ShowAll();
        return;
    }
    // The layer names are turned into a mask once, on first use; changes to _hideMask after that
    // have no effect.
    if (!_maskKnown) {
        _mask = MaskOfLayers(_hideMask);
        _maskKnown = true;
    }
    const Platform::Vec3 eye = camera->GetTransform().Position();
    const Platform::Vec3 target = vehicle->GetTransform().Position() + Platform::Vec3{0.f, _vehicleSightHeight, 0.f};
    const Platform::Vec3 line = target - eye;
    const float length = Platform::Length(line);
    // A line this short has no usable direction for LookRotation, and Blocks divides by its
    // squared length.
    if (length < 1e-3f) return;

    // Candidates from a box along the sight line, wide enough for the largest zombie beside it;
    // a full buffer may have cut the list short, so it is asked again with more room.
    const float reach = _vehicleRadius + 1.5f;
    int count = 0;
    for (;;) {
        // The box is centred halfway along the line with its Z axis on it. With the default
        // radius, reach is 1.6 + 1.5 = 3.1 m to each side, and half the length covers the line
        // from end to end.
        count = Platform::PhysicsWorld::Instance().OverlapBox(eye + line * 0.5f, {reach, reach, length * 0.5f},
                                                              Platform::Rotations::LookRotation(line), _found, _mask,
                                                              Platform::QueryTriggers::Ignore);
        // Only a count below the buffer's size proves the list complete; 32 hits in 32 slots lead
        // to another query with 64. The larger buffer is kept for later frames.
        if (size_t(count) < _found.size()) break;
        _found.resize(_found.size() * 2);
    }
    _blocking.clear();
    for (int i = 0; i < count; ++i) {
        const Platform::Collider& collider = *_found[size_t(i)];
        Platform::SceneObject& owner = collider.GetObject();
        // A bot with several colliders is listed once, but its other colliders are still tested as
        // long as none has blocked.
        if (!owner.GetComponent<Bot>() || Contains(_blocking, &owner)) continue;
        if (Blocks(collider, eye, target)) _blocking.emplace_back(&owner);
    }

    // Show again what has stepped out of the line; hide what has stepped in.
    for (size_t i = 0; i < _hidden.size();) {
        const Platform::SceneObject* owner = _hidden[i].Owner.Get();
        if (owner && Contains(_blocking, owner)) {
            ++i;
            continue;
        }
        if (Platform::MeshRenderer* renderer = _hidden[i].Renderer.Get()) renderer->SetEnabled(true);
        // The last entry fills the gap, so i stays put and that entry is examined next. An entry
        // whose owner is gone also ends up here.
        _hidden[i] = _hidden.back();
        _hidden.pop_back();
    }
    for (const auto& ref : _blocking)
        if (Platform::SceneObject* owner = ref.Get(); owner && !IsHidden(*owner)) Hide(*owner);
}

// Expects eye and target to be apart, which OnAfterFrame has checked. Halfway along the line, with
// a vehicle radius of 1.6 and an unscaled capsule of radius 0.5, a point blocks when it is closer
// than 0.5 * 1.6 + 0.5 = 1.3 m to the line.
bool UpgradeViewClearer::Blocks(const Platform::Collider& collider, Platform::Vec3 eye, Platform::Vec3 target) const {
    // The zombie as three points up its capsule, each with the capsule's radius.
    const Platform::Transform& t = collider.GetObject().GetTransform();
    const float scale = t.LossyScale().x;
    // These sizes stand for any collider that is not a capsule.
    float radius = 0.4f, half = 0.5f;
    if (const auto* capsule = dynamic_cast<const Platform::CapsuleCollider*>(&collider)) {
        radius = capsule->Radius();
        half = std::max(0.f, capsule->Height() * 0.5f - radius);
    }
    const Platform::Vec3 line = target - eye;
    const float lengthSq = Platform::Dot(line, line);
    for (const float along : {-half, 0.f, half}) {
        const Platform::Vec3 p = t.TransformPoint(collider.Center() + Platform::Vec3{0.f, along, 0.f});
        const float f = Platform::Dot(p - eye, line) / lengthSq;  // 0 at the camera, 1 at the vehicle
        // Points behind the camera or level with and beyond the vehicle cannot cover it.
        if (f <= 0.f || f >= 1.f) continue;
        // The vehicle's outline narrows towards the camera, so the allowed distance does too.
        if (Platform::Length(p - (eye + line * f)) < f * _vehicleRadius + radius * scale) return true;
    }
    return false;
}

void UpgradeViewClearer::Hide(Platform::SceneObject& owner) {
    owner.ForEachComponentInChildren<Platform::MeshRenderer>([&](Platform::MeshRenderer& renderer) {
        // Renderers that were already off are not recorded, so showing the bot again does not
        // switch them on.
        if (!renderer.Enabled()) return;
        // Only drawing stops. The collider is left alone, so the next frame's query can still find
        // the bot and keep it hidden.
        renderer.SetEnabled(false);
        _hidden.push_back(
            {Platform::Ref<Platform::SceneObject>(&owner), Platform::Ref<Platform::MeshRenderer>(&renderer)});
    });
}

void UpgradeViewClearer::ShowAll() {
    for (const HiddenRenderer& h : _hidden)
        if (Platform::MeshRenderer* renderer = h.Renderer.Get()) renderer->SetEnabled(true);
    _hidden.clear();
}

void UpgradeViewClearer::OnDisable() {
    // No further frame update would restore the renderers while this component is disabled.
    ShowAll();
}

}  // namespace Crushline
