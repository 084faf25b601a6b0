/*
 * Starts the world's main objects and runs each level change. OnStart initialises the linked
 * objects, then a routine waits for the world scene, makes it active and requests the first level
 * additively. NextLevel raises the saved level and shows the black screen, whose callback swaps
 * the level scenes; LevelLoaded ends the change. _isChangingLevel is set from NextLevel to
 * LevelLoaded, and _isDuplicate keeps a second instance out of the start and the clean-up.
 */
#include "game/world/WorldManager.h"

#include "core/cheat/CheatManager.h"
#include "core/cheat/TestNextLevel.h"
#include "core/runtime/boot/SingleInstance.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/FadePage.h"
#include "core/ui/UiManager.h"
#include "game/screens/LoadingScreen.h"
#include "game/world/AnalyticsManager.h"
#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::WorldManager);

namespace Crushline {

namespace {

// Turns an unset or dead link into an exception that names the field and the object's path, so a
// badly wired scene can be found from the message alone.
template <class T>
T& Required(const Platform::Ref<T>& ref, const char* field, const Platform::Component& owner) {
    T* value = ref.Get();
    if (!value) throw std::runtime_error(std::string("WorldManager: ") + field + " is not set on " + owner.Path());
    return *value;
}

Core::UI::UiManager& Ui() {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) throw std::runtime_error("WorldManager: no UiManager (the UI scene is loaded before the world)");
    return *ui;
}

}  // namespace

void WorldManager::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_player", &WorldManager::_player)
        .Field("_cameraController", &WorldManager::_cameraController)
        .Field("_diractionalLight", &WorldManager::_diractionalLight)
        .Field("_startPlatform", &WorldManager::_startPlatform)
        .Field("_levelProgression", &WorldManager::_levelProgression)
        .Field("_moneyDropper", &WorldManager::_moneyDropper)
        .Field("_physicsMaterialsContainer", &WorldManager::_physicsMaterialsContainer);
}

WorldManager* WorldManager::Instance() {
    return Core::SingleInstance<WorldManager>::Get();
}

// Claim decides which instance is the live one. The result is kept because OnStart and OnDestroy
// must both act differently for the loser.
void WorldManager::OnCreate() {
    _isDuplicate = !Core::SingleInstance<WorldManager>::Claim(*this, false);
}

void WorldManager::OnDestroy() {
    // A duplicate never installed the callback, so clearing it here would take away the live
    // world's one.
    if (!_isDuplicate) Core::TestNextLevel::SetLevelChange({});
    Core::SingleInstance<WorldManager>::Release(*this);
}

void WorldManager::OnStart() {
    if (_isDuplicate) return;
    Required(_levelProgression, "_levelProgression", *this).Init();
    Required(_moneyDropper, "_moneyDropper", *this).Init();
    Required(_player, "_player", *this).Init();
    OnChangedLevel.Raise();
    // The debug menu's next-level button takes this world's level change, not a single-mode load
    // that would unload the UI and the world.
    Core::TestNextLevel::SetLevelChange([self = Platform::Ref<WorldManager>(this)] {
        WorldManager* world = self.Get();
        if (!world) return;
        if (Core::CheatManager* cheats = Core::CheatManager::Instance()) cheats->Disable();
        world->NextLevel();
    });
    (void)StartRoutine(WaitSceneLoaded());
}

// Checks once per frame until the world scene is registered. Only then can GetScene deliver it,
// and it becomes the active scene before the level is requested on top of it.
Platform::Routine WorldManager::WaitSceneLoaded() {
    Core::LevelsTreeController* levels = Core::LevelsTreeController::Instance();
    Core::SceneManager* scenes = Core::SceneManager::Instance();
    Core::Levels::LevelNode* node = levels ? levels->CurrentLevelNode() : nullptr;
    if (!scenes || !node) throw std::runtime_error("WorldManager: no scene service or level order to load a level");
    // The current node is the world scene's own node now; the key is taken once.
    const std::string key = node->SceneKey();
    while (!scenes->IsSceneLoaded(key)) co_await Platform::EndOfFrame{};
    Platform::SceneLoader::Instance().SetActiveScene(scenes->GetScene(key));
    levels->LoadNextScene(Core::LoadSceneType::Additive, true);
}

void WorldManager::LevelLoaded() {
    // Cleared before anything else, so NextLevel is accepted again from here on.
    _isChangingLevel = false;
    if (Crushline::Player* player = _player.Get()) player->LevelLoaded();
    // While a loading screen exists it covers the view, so it is told to go and the black screen
    // is left alone; otherwise the black screen from NextLevel is hidden.
    if (LoadingScreen* loading = LoadingScreen::Instance()) {
        loading->Loaded();
        return;
    }
    Ui().GetPage<Core::UI::FadePage>(Core::PageName::BlackScreen)->Hide(false, nullptr);
}

void WorldManager::NextLevel() {
    if (_isChangingLevel) return;
    _isChangingLevel = true;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->AnalyticsSendLevelComplete(Core::PrefsContainer::Level());
    // Raised after the analytics call, which has to name the level just finished: completing level
    // 4 reports 4 and saves 5.
    Core::PrefsContainer::SetLevel(Core::PrefsContainer::Level() + 1);
    auto* blackScreen = Ui().GetPage<Core::UI::FadePage>(Core::PageName::BlackScreen);
    if (!blackScreen) throw std::runtime_error("WorldManager: the BlackScreen page is not a fading page");
    // The callback holds a Ref rather than a bare pointer, so a world destroyed during the fade is
    // skipped.
    blackScreen->Show(false, [self = Platform::Ref<WorldManager>(this)] {
        if (WorldManager* world = self.Get()) world->ChangeLevelBehindBlackScreen();
    });
}

void WorldManager::ChangeLevelBehindBlackScreen() {
    Core::LevelsTreeController* levels = Core::LevelsTreeController::Instance();
    if (!levels) throw std::runtime_error("WorldManager: no level order to change the level");
    // The old level goes first: once LoadNextScene has moved on in the level order, the current
    // level would no longer be the one to remove.
    levels->UnloadCurrentLevel();
    levels->LoadNextScene(Core::LoadSceneType::Additive, false);
    // Money still lying about from the old level goes back before listeners of OnChangedLevel set
    // up the new one.
    Required(_moneyDropper, "_moneyDropper", *this).ReturnAllActiveChilds();
    OnChangedLevel.Raise();
    Core::UI::UiManager& ui = Ui();
    ui.GetPage(Core::PageName::TapToStart).Show(false);
    ui.GetPage(Core::PageName::NextLevelConfirmPopup).Hide(true);
}

}  // namespace Crushline
