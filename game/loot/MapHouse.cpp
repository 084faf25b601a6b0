#include "game/loot/MapHouse.h"

#include "core/ui/UiManager.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"

PLATFORM_REGISTER_TYPE(Crushline::MapHouse);

namespace Crushline {

namespace {

Core::UI::Page* ConfirmPopup() {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    return ui ? &ui->GetPage(Core::PageName::NextLevelConfirmPopup) : nullptr;
}

}  // namespace

void MapHouse::OnStart() {
    OnFirstEnter.Subscribe(this, &MapHouse::Enter);
    OnLastExit.Subscribe(this, &MapHouse::Exit);
    WorldManager* world = WorldManager::Instance();
    LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    if (progression) {
        _progression = progression;
        progression->OnNextLevelUnlockedChanged.Subscribe(this, &MapHouse::SetNextLevelUnlocked);
    }
    SetNextLevelUnlocked(progression && progression->IsNextLevelUnlocked);
}

void MapHouse::OnDestroy() {
    if (LevelProgression* progression = _progression.Get())
        progression->OnNextLevelUnlockedChanged.Unsubscribe(this, &MapHouse::SetNextLevelUnlocked);
}

void MapHouse::SetNextLevelUnlocked(bool isUlocked) {
    const bool opened = isUlocked && !_isNextLevelUnlocked;
    _isNextLevelUnlocked = isUlocked;
    if (Platform::SpriteRenderer* locker = _lockerUp.Get())
        locker->GetObject().GetTransform().SetLocalScale(isUlocked ? Platform::Vec3{-1, 1, 1}
                                                                   : Platform::Vec3{1, 1, 1});
    if (Platform::SceneObject* barrier = _lockedOnly.Get()) barrier->SetActive(!isUlocked);
    // A car already parked in the entrance when the way opens gets the question now; it would
    // otherwise have to drive out and back in to be asked.
    if (opened && _playerCollidersInside > 0) Enter();
}

void MapHouse::Enter() {
    if (!_isNextLevelUnlocked) return;
    // The question is a page of the UI scene; the house is used without one only in bare tests.
    if (Core::UI::Page* popup = ConfirmPopup()) popup->Show(false);
}

void MapHouse::Exit() {
    if (Core::UI::Page* popup = ConfirmPopup()) popup->Hide(false);
}

}  // namespace Crushline
