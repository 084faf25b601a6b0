// RagdollController: switches a character's bone bodies between animated (kinematic, the animator
// posing them) and physical (simulated, the animator frozen), and pushes them all at once. The
// lists are authored or filled through AddBone; entry i of the bodies belongs to bone i.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Rigidbody.h"

#include <vector>

namespace Core {

class RagdollController : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_animator", &RagdollController::_animator)
            .Field("_bones", &RagdollController::_bones)
            .Field("_rigidbodies", &RagdollController::_rigidbodies);
    }

    /// The bone bodies, in bone order.
    [[nodiscard]] const std::vector<Platform::Ref<Platform::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }
    /// Sets the animator that is frozen while the ragdoll is active.
    void Init(Platform::Ref<Platform::Animator> animator) { _animator = animator; }
    /// Appends a bone and the body that moves it.
    void AddBone(Platform::Ref<Platform::SceneObject> bone, Platform::Ref<Platform::Rigidbody> body);

    /// Physical with collisions (true) or animated without (false).
    void SetActiveRagdoll(bool isActive) { SetActiveRagdoll(isActive, isActive); }
    /// Active: the animator stops and the bodies simulate; inactive: the animator runs and the
    /// bodies are kinematic. `isDetectCollision` switches every body's collisions (a body without
    /// them still moves and falls, and queries still find it).
    void SetActiveRagdoll(bool isActive, bool isDetectCollision);
    /// Gives every body the same instantaneous velocity change (m/s; mass ignored).
    void AddForce(Platform::Vec3 velocity);

private:
    Platform::Ref<Platform::Animator> _animator;
    std::vector<Platform::Ref<Platform::SceneObject>> _bones;
    std::vector<Platform::Ref<Platform::Rigidbody>> _rigidbodies;
};

}  // namespace Core
