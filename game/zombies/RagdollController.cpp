#include "game/zombies/RagdollController.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER_TYPE(Core::RagdollController);

namespace Core {

void RagdollController::AddBone(Platform::Ref<Platform::SceneObject> bone, Platform::Ref<Platform::Rigidbody> body) {
    _bones.push_back(bone);
    _rigidbodies.push_back(body);
}

void RagdollController::SetActiveRagdoll(bool isActive, bool isDetectCollision) {
    if (Platform::Animator* animator = _animator.Get()) animator->SetEnabled(!isActive);
    for (const auto& ref : _rigidbodies) {
        Platform::Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetKinematic(!isActive);
        SetDetectCollisions(*body, isDetectCollision);
    }
}

void RagdollController::AddForce(Platform::Vec3 velocity) {
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* body = ref.Get()) body->AddVelocityChange(velocity);
}

// The engine has no per-body collision switch: a body stops colliding when the colliders that move
// with it are disabled, which is what the switch means for a bone.
void RagdollController::SetDetectCollisions(Platform::Rigidbody& body, bool detect) {
    for (Platform::Collider* c : body.GetObject().GetComponentsInChildren<Platform::Collider>(true))
        if (c->AttachedRigidbody() == &body) c->SetEnabled(detect);
}

bool RagdollController::DetectsCollisions(const Platform::Rigidbody& body) {
    bool any = false;
    for (Platform::Collider* c : body.GetObject().GetComponentsInChildren<Platform::Collider>(true)) {
        if (c->AttachedRigidbody() != &body) continue;
        if (!c->Enabled()) return false;
        any = true;
    }
    return any;
}

}  // namespace Core
