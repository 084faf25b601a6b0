#include "game/zombies/Bot.h"

#include "platform/object/SceneObject.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER_TYPE(Crushline::Bot);

namespace Crushline {

void Bot::Push(std::optional<Platform::Vec3> velocity) {
    if (!velocity) return;
    if (auto* body = GetComponent<Platform::Rigidbody>()) body->AddVelocityChange(*velocity);
}

void Bot::SetNearPlayer(bool isNear) {
    _isNearPlayer = isNear;
}

float Bot::GetSlowDownMultiplierByResist(float) const {
    return 0.f;
}

}  // namespace Crushline
