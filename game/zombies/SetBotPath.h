// SetBotPath: keeps a zombie's path target and hands it to the path-finding agent of the same
// object as its destination, every frame and just before every path search, so each new path goes
// to the latest target. A zombie that never chose a target leaves the agent's destination alone.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/nav/NavAgent.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <optional>

namespace Crushline {

class SetBotPath : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The stored target, if one was ever set.
    [[nodiscard]] std::optional<Platform::Vec3> Target() const { return _target; }
    [[nodiscard]] bool IsHasTarget() const { return _target.has_value(); }
    /// Stores the target (there is no clearing it).
    void SetTarget(Platform::Vec3 target) { _target = target; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void UpdateDestination();

    std::optional<Platform::Vec3> _target;
    Platform::Ref<Platform::NavAgent> ai;
};

}  // namespace Crushline
