/*
 * Switches the animator and the bone bodies in opposite directions, so that only one of them
 * drives the pose at a time.
 */
#include "game/zombies/RagdollController.h"

PLATFORM_REGISTER_TYPE(Core::RagdollController);

namespace Core {

void RagdollController::AddBone(Platform::Ref<Platform::SceneObject> bone, Platform::Ref<Platform::Rigidbody> body) {
    _bones.push_back(bone);
    // Both lists grow together, which keeps their indices matched.
    _rigidbodies.push_back(body);
}

void RagdollController::SetActiveRagdoll(bool isActive, bool isDetectCollision) {
    if (Platform::Animator* animator = _animator.Get()) animator->SetEnabled(!isActive);
    for (const auto& ref : _rigidbodies) {
        Platform::Rigidbody* body = ref.Get();
        // An empty body reference is skipped, and the remaining bodies still switch.
        if (!body) continue;
        body->SetKinematic(!isActive);
        body->SetDetectCollisions(isDetectCollision);
    }
}

void RagdollController::AddForce(Platform::Vec3 velocity) {
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* body = ref.Get()) body->AddVelocityChange(velocity);
}

}  // namespace Core
