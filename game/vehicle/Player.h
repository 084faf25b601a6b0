// Player: the root of the player's vehicle. It wires the vehicle's parts together when the world
// starts, gathers loot within reach into the cargo every physics step, tells zombies when they are
// close to the car, starts and stops interaction with the houses the car drives into, and puts the
// car back at the origin when the level changes, holding it there until the level has loaded.
#pragma once

#include "game/boosters/PickupedBoostersManager.h"
#include "game/loot/CollectableContainer.h"
#include "game/vehicle/BoxOverlapChecker.h"
#include "game/vehicle/CarMover.h"
#include "game/zombies/Bot.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/physics/Rigidbody.h"

#include <optional>
#include <utility>
#include <vector>

namespace Crushline {

class Player : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Registers the debug buttons, starts the car on the body of this object and listens to the
    /// near-car box and the level changes. Called once by the world when it starts.
    void Init();
    /// Puts the vehicle at a world position and rotation directly (not through the body) and clears
    /// the current wheels' trails.
    void SetTransform(Platform::Vec3 position, Platform::Quat rotation);
    /// The level's scene has loaded: the car, held since the level change, may drive (and fall) again.
    void LevelLoaded();
    /// Replaces the pickup reach (world units) while present; absent goes back to the authored reach.
    void SetOverridePickupCollactableRadius(std::optional<float> radius);
    /// The reach used now.
    [[nodiscard]] float PickupRadius() const;

    /// The vehicle's body and car, found by Init (null before).
    [[nodiscard]] Platform::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    [[nodiscard]] Crushline::CarMover* CarMover() const { return _carMover.Get(); }
    [[nodiscard]] Crushline::CollectableContainer* CollectableContainer() const { return _boneContainer.Get(); }
    [[nodiscard]] Crushline::PickupedBoostersManager* PickupedBoostersManager() const {
        return _pickupedBoostersManager.Get();
    }
    [[nodiscard]] BoxOverlapChecker<Bot>& BotNearCarDetector() { return _botNearCarDetector; }

    /// Offers every pickup within reach to the cargo, in query order, until the cargo refuses one.
    void FindCollectableItems();

    void OnPhysicsStep() override;
    void OnAfterFrame() override;
    void OnDestroy() override;
    /// Houses: the first of the vehicle's colliders to enter a volume tagged "Interactable" whose
    /// object has an IInteractable starts the interaction; the last one to leave stops it.
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    void BotNearDetected(Bot& bot, bool isAlreadyWas);
    void BotNearLost(Bot& bot);
    void ChangedLevel();
    void DropResources(int count);

    Platform::Ref<Crushline::CollectableContainer> _boneContainer;
    Platform::Ref<Crushline::PickupedBoostersManager> _pickupedBoostersManager;
    float _pickupCollectableRadius = 2.f;
    bool _isShowPickupGizmos = true;
    BoxOverlapChecker<Bot> _botNearCarDetector;
    std::optional<float> _overridePickupCollactableRadius;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Crushline::CarMover> _carMover;
    bool _isLevelSubscribed = false;
    /// Colliders of the vehicle inside each house's volume, by the house's object (a few houses, so
    /// a list that keeps its memory).
    std::vector<std::pair<Platform::Handle, int>> _interactionContacts;
    // FindCollectableItems' buffers, kept between physics steps.
    std::vector<Platform::Collider*> _pickupColliders;
    std::vector<Platform::Ref<Platform::SceneObject>> _pickupObjects;
};

}  // namespace Crushline
