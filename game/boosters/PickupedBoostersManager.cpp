/*
 * Carries out a taken booster and keeps the list of running buffs. PickUp either starts a timed
 * buff through ActivateBooster or enables the booster once, then switches its object off and
 * raises OnPickedUp. Each record owns a countdown whose callbacks refresh the timer element and
 * call EndBuff. EndBuff parks the finished countdown in _endedTimers, and OnAfterFrame destroys
 * it.
 */
#include "game/boosters/PickupedBoostersManager.h"

#include "core/runtime/pools/PoolableElement.h"
#include "core/runtime/pools/PoolsManager.h"
#include "game/feedback/GameSounds.h"
#include "platform/object/SceneObject.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::PickupedBoostersManager);

namespace Crushline {

void PickupedBoostersManager::PickUp(BoosterBase* booster) {
    if (!booster) return;
    BoosterData* data = booster->Data();
    if (!data) throw std::runtime_error("PickupedBoostersManager: the booster " + booster->Path() + " has no _data");
    // Kind and position are read before the booster is used, so the event reports where it lay
    // whatever the effect does to the object.
    const Core::BoosterType type = data->BoosterType;
    const Platform::Vec3 position = booster->GetTransform().Position();
    // Only buffs play this sound; TntBooster plays its blast sound itself.
    if (data->BoosterInteractType == Core::BoosterInteractType::Buff) {
        (void)GameSounds::Play(Core::Sfx::BoosterTaken);
        ActivateBooster(*booster);
    } else
        booster->EnableBooster();
    booster->GetObject().SetActive(false);
    OnPickedUp.Raise(type, position);
}

void PickupedBoostersManager::ActivateBooster(BoosterBase& booster) {
    BoosterData* data = booster.Data();
    if (!data) throw std::runtime_error("PickupedBoostersManager: the booster " + booster.Path() + " has no _data");
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) throw std::runtime_error("PickupedBoostersManager: no pools service for the booster timer");
    BoosterTimerElement* element =
        pools->GetPool(Core::PoolEnums::UI::BoosterTimer)
            .Get<BoosterTimerElement>(std::function<void(BoosterTimerElement*)>([data](BoosterTimerElement* e) {
                if (!e) throw std::runtime_error("the BoosterTimer template has no BoosterTimerElement");
                e->Setup(data->Icon);
            }));

    // The completion callback finds its record by this id. Records shift when the vector grows or
    // erases, so a pointer or an index would go stale.
    const int id = _nextId++;
    const float duration = data->BuffDuration;
    PickupedBossterData record;
    record.BoosterType = data->BoosterType;
    record.Data = data;
    record.Element = element;
    record.Id = id;
    record.Timer = std::make_unique<Core::Timer>();
    // A Ref, not the raw pointer, goes into the callback: if the element is destroyed before the
    // countdown ends, the update is skipped.
    const Platform::Ref<BoosterTimerElement> elementRef(element);
    record.Timer->OnUpdate([elementRef, duration](float remaining) {
        // The share of time left, falling from 1 to 0: 2.5 s left of 10 s gives 0.25. The max
        // keeps an overshoot at the end from going negative.
        if (BoosterTimerElement* e = elementRef.Get()) e->UpdateTimer(std::max(remaining, 0.f) / duration);
    });
    record.Timer->OnComplete([this, id] { EndBuff(id); });
    record.Timer->StartTimer(duration);
    // The move hands over the unique_ptr only; the running timer itself keeps its address.
    _pickupedBossterDatas.push_back(std::move(record));

    booster.EnableBooster();
}

void PickupedBoostersManager::EndBuff(int id) {
    auto it = std::find_if(_pickupedBossterDatas.begin(), _pickupedBossterDatas.end(),
                           [id](const PickupedBossterData& r) { return r.Id == id; });
    if (it == _pickupedBossterDatas.end()) return;
    // Taken off the list before the IsRunning test below, which must not count the ending buff.
    // With two magnets running, the first to end still finds the other and leaves the reach alone.
    PickupedBossterData ended = std::move(*it);
    _pickupedBossterDatas.erase(it);
    // The countdown is inside its own completion now: it is freed after the frame.
    _endedTimers.push_back(std::move(ended.Timer));
    if (BoosterTimerElement* element = ended.Element.Get())
        if (auto* poolable = element->GetComponent<Core::PoolableElement>()) poolable->Return();
    if (!IsRunning(ended.BoosterType)) ended.DisableEffect();
}

bool PickupedBoostersManager::IsRunning(Core::BoosterType type) const {
    return std::any_of(_pickupedBossterDatas.begin(), _pickupedBossterDatas.end(),
                       [type](const PickupedBossterData& r) { return r.BoosterType == type; });
}

void PickupedBoostersManager::OnAfterFrame() {
    _endedTimers.clear();
}

}  // namespace Crushline
