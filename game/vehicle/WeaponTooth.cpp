/*
 * Stretches the visuals of one spike along Y from a remembered starting scale.
 */
#include "game/vehicle/WeaponTooth.h"

#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Crushline::WeaponTooth);

namespace Crushline {

void WeaponTooth::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_visuals", &WeaponTooth::_visuals);
}

void WeaponTooth::SetSize(float additionalSize) {
    // The starting scale is taken once, so repeated calls do not add up: from (1, 1, 1), sizes 0.2
    // and then 0.3 end at Y 1.3. If the first visual is missing, nothing is stored and the next
    // call tries again.
    if (!_startSize) {
        Platform::SceneObject* first = _visuals.empty() ? nullptr : _visuals.front().Get();
        if (!first) return;
        _startSize = first->GetTransform().LocalScale();
    }
    for (const auto& visual : _visuals)
        if (Platform::SceneObject* v = visual.Get())
            v->GetTransform().SetLocalScale(*_startSize + Platform::Vec3{0.f, additionalSize, 0.f});
}

}  // namespace Crushline
