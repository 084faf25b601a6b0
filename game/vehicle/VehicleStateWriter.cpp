// The run's state from the vehicle: where it is, which way it faces and how fast it moves over the
// ground, while the world root holds a vehicle.
#include "game/vehicle/Player.h"
#include "game/world/RunState.h"
#include "game/world/WorldManager.h"
#include "platform/math/MathTypes.h"

#include <cmath>

namespace Crushline {
namespace {

void WriteVehicle(StateValue& state) {
    const WorldManager* world = WorldManager::Instance();
    const Player* player = world ? world->Player() : nullptr;
    const Platform::Rigidbody* body = player ? player->Rigidbody() : nullptr;
    if (!player) return;
    const Platform::Transform& t = player->GetTransform();
    const Platform::Vec3 forward = t.Forward();
    // Degrees about +Y from +Z towards +X, in 0..360.
    double heading = Platform::Degrees(std::atan2(forward.x, forward.z));
    if (heading < 0) heading += 360.0;
    const Platform::Vec3 velocity = body ? body->Velocity() : Platform::Vec3{0.f};
    StateValue vehicle = StateValue::MakeObject();
    vehicle.Set("position", t.Position());
    vehicle.Set("heading", heading);
    vehicle.Set("speed", double(std::hypot(velocity.x, velocity.z)));
    state.Set("vehicle", std::move(vehicle));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Vehicle, WriteVehicle);

}  // namespace Crushline
