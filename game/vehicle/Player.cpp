/*
 * Ties the vehicle's body, car, cargo and near-car detector to the world. Init has to run first:
 * it finds the body and the car and subscribes the detector and level handlers, and the physics
 * step does nothing until the body is known. Each step then offers loot within reach to the cargo
 * and lets the detector report zombies to BotNearDetected and BotNearLost. A level change sends
 * the car to the origin and holds it until LevelLoaded releases it. The trigger callbacks share a
 * count of colliders per house, which decides when an interaction starts and stops.
 */
#include "game/vehicle/Player.h"

#include "core/cheat/CheatManager.h"
#include "core/math/gizmos/GizmoDrawer.h"
#include "core/math/gizmos/SolidCircle.h"
#include "game/boosters/PickupedBoostersManager.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/ICollectable.h"
#include "game/loot/IInteractable.h"
#include "game/loot/MoneyManager.h"
#include "game/vehicle/CarMover.h"
#include "game/vehicle/IWheels.h"
#include "game/world/WorldManager.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <span>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::Player);

namespace Crushline {

void Player::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_boneContainer", &Player::_boneContainer)
        .Field("_pickupedBoostersManager", &Player::_pickupedBoostersManager)
        .Field("_pickupCollectableRadius", &Player::_pickupCollectableRadius)
        .Field("_isShowPickupGizmos", &Player::_isShowPickupGizmos)
        .Field("_botNearCarDetector", &Player::_botNearCarDetector);
}

void Player::Init() {
    // Nothing here removes the buttons again, so their callbacks hold a Ref and test it rather
    // than keep a raw pointer to the vehicle.
    const Platform::Ref<Player> self(this);
    const std::string window = Core::CheatManager::RootWindowName;
    Core::CheatManager::AddButton(window, "", "Drop 5 resources", [self] {
        if (self) self->DropResources(5);
    });
    Core::CheatManager::AddButton(window, "", "Drop 100 resources", [self] {
        if (self) self->DropResources(100);
    });
    Core::CheatManager::AddButton(window, "", "Add 1000 money", [] {
        if (MoneyManager* money = MoneyManager::Instance()) money->AddMoney(1000);
    });
    Core::CheatManager::AddButton(window, "", "Add 10000 money", [] {
        if (MoneyManager* money = MoneyManager::Instance()) money->AddMoney(10000);
    });
    Core::CheatManager::BuildCanvas();

    _rigidbody = GetComponent<Platform::Rigidbody>();
    _carMover = GetComponent<Crushline::CarMover>();
    // Both parts must sit on this same object. Throwing ahead of the subscriptions means no
    // handler below is attached to a vehicle that lacks its body or car.
    if (!_rigidbody || !_carMover)
        throw std::runtime_error("Player: the vehicle " + GetObject().Path() + " needs a Rigidbody and a CarMover");
    _carMover->Init(*_rigidbody);

    _botNearCarDetector.OnDetected.Subscribe(this, &Player::BotNearDetected);
    _botNearCarDetector.OnNotDetectedAnymore.Subscribe(this, &Player::BotNearLost);

    if (WorldManager* world = WorldManager::Instance()) {
        world->OnChangedLevel.Subscribe(this, &Player::ChangedLevel);
        // Set only when a world was there, so OnDestroy knows whether it has a level handler to
        // detach.
        _isLevelSubscribed = true;
    }
}

void Player::OnDestroy() {
    if (!_isLevelSubscribed) return;
    if (WorldManager* world = WorldManager::Instance()) world->OnChangedLevel.Unsubscribe(this, &Player::ChangedLevel);
}

void Player::ChangedLevel() {
    SetTransform(Platform::Vec3{0.f}, Platform::Rotations::Identity());
    // The next level's ground arrives a few frames later (the first level loads asynchronously):
    // a car left falling meanwhile would end below the ground, the more so at low frame rates.
    if (Crushline::CarMover* car = _carMover.Get()) car->SetHeld(true);
}

void Player::LevelLoaded() {
    if (Crushline::CarMover* car = _carMover.Get()) car->SetHeld(false);
}

void Player::DropResources(int count) {
    WorldManager* world = WorldManager::Instance();
    Crushline::MoneyDropper* dropper = world ? world->MoneyDropper() : nullptr;
    if (!dropper) return;
    // The body's position is preferred; the transform stands in when there is no body, as before
    // Init.
    const Platform::Vec3 at = _rigidbody ? _rigidbody->Position() : GetTransform().Position();
    dropper->Drop(at, at, count, false);
}

void Player::SetTransform(Platform::Vec3 position, Platform::Quat rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    // Trails are cleared after the move, and only on the wheels in use. Without a car, as before
    // Init, just the transform changes.
    if (Crushline::CarMover* car = _carMover.Get())
        if (IWheels* wheels = car->UsingWheels()) wheels->ClearTrails();
}

void Player::SetOverridePickupCollactableRadius(std::optional<float> radius) {
    _overridePickupCollactableRadius = radius;
}

float Player::PickupRadius() const {
    // An override of 0 still counts as present: with an authored reach of 2, an override of 5
    // gives 5, an override of 0 gives 0, and only an absent one gives 2.
    return _overridePickupCollactableRadius.value_or(_pickupCollectableRadius);
}

void Player::BotNearDetected(Bot& bot, bool isAlreadyWas) {
    // A zombie reported again while it stays in the box was marked on entry, so only the first
    // report sets the flag.
    if (!isAlreadyWas) bot.SetNearPlayer(true);
}

void Player::BotNearLost(Bot& bot) {
    bot.SetNearPlayer(false);
}

void Player::OnPhysicsStep() {
    if (!_rigidbody) return;
    FindCollectableItems();
    _botNearCarDetector.Detect();
}

void Player::FindCollectableItems() {
    Platform::Rigidbody* body = _rigidbody.Get();
    Crushline::CollectableContainer* container = _boneContainer.Get();
    if (!body || !container) return;
    const uint32_t mask = Platform::Layers::MaskOf(Platform::Layers::NameToLayer("Collectable"));
    // Into buffers kept between steps; a full buffer may have missed some, so it grows and asks again.
    Platform::PhysicsWorld& world = Platform::PhysicsWorld::Instance();
    size_t found = 0;
    // A result that fills the buffer exactly is treated as incomplete. With 20 colliders in reach
    // and an empty buffer, the passes see 0 of 0, then 16 of 16, then 20 of 32, which ends the
    // loop. Later steps start at 32 and normally need one query.
    while ((found = size_t(world.OverlapSphere(body->Position(), PickupRadius(), std::span(_pickupColliders), mask,
                                               Platform::QueryTriggers::Collide))) == _pickupColliders.size()) {
        _pickupColliders.resize(std::max<size_t>(16, _pickupColliders.size() * 2));
        _pickupObjects.reserve(_pickupColliders.size());
    }
    // Collider pointers are transient: take the objects before any pickup runs.
    _pickupObjects.clear();
    for (size_t i = 0; i < found; ++i) _pickupObjects.emplace_back(&_pickupColliders[i]->GetObject());
    for (const auto& objectRef : _pickupObjects) {
        Platform::SceneObject* object = objectRef.Get();
        // An earlier pickup in this same loop may have destroyed the object; its Ref then reads
        // null and is skipped.
        if (!object) continue;
        auto* collectable = object->GetComponent<ICollectable>();
        if (!collectable) continue;
        // A refusal ends the pass for this step; whatever is still within reach is offered again
        // on the next one.
        if (!container->Pickup(*collectable, true)) break;
    }
}

void Player::OnTriggerEnter(Platform::Collider& other) {
    Platform::SceneObject& object = other.GetObject();
    if (object.Tag() != "Interactable") return;
    auto* interactable = object.GetComponent<IInteractable>();
    if (!interactable) return;
    // Each of the vehicle's colliders meets the house's volume: only the first one in starts.
    const Platform::Handle house = object.GetHandle();
    auto it = std::find_if(_interactionContacts.begin(), _interactionContacts.end(),
                           [&](const std::pair<Platform::Handle, int>& e) { return e.first == house; });
    // Inserting can move the list's storage, so the iterator is taken again from insert's result.
    if (it == _interactionContacts.end()) it = _interactionContacts.insert(it, {house, 0});
    // The count is raised before the call, so the contact is already recorded while StartInteract
    // runs. Three colliders entering take it from 0 to 3, and only the first finds 0.
    if (it->second++ == 0) interactable->StartInteract();
}

void Player::OnTriggerExit(Platform::Collider& other) {
    Platform::SceneObject& object = other.GetObject();
    if (object.Tag() != "Interactable") return;
    auto* interactable = object.GetComponent<IInteractable>();
    if (!interactable) return;
    const Platform::Handle house = object.GetHandle();
    auto it = std::find_if(_interactionContacts.begin(), _interactionContacts.end(),
                           [&](const std::pair<Platform::Handle, int>& e) { return e.first == house; });
    // An exit with no recorded entry is ignored, so StopInteract only follows a counted contact.
    if (it == _interactionContacts.end()) return;
    if (--it->second > 0) return;
    // The entry goes before the callback runs: the list is then already consistent, and the
    // iterator is not used after outside code had a chance to change the list.
    _interactionContacts.erase(it);
    interactable->StopInteract();
}

void Player::OnAfterFrame() {
    if (!Core::CustomGizmos::GizmoDrawer::IsDrawing()) return;
    // This flag hides the pickup disc only; the detector is asked to draw its box either way.
    if (_isShowPickupGizmos) {
        const Platform::Vec3 centre = GetTransform().Position();
        Core::CustomGizmos::SolidCircle::Draw(centre, Platform::Vectors::Up, Platform::Vectors::Forward, true, 360.f,
                                              _pickupCollectableRadius, Platform::Rgba{1.f, 0.92f, 0.016f, 0.25f});
    }
    _botNearCarDetector.DrawGizmos();
}

}  // namespace Crushline
