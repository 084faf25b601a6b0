/*
 * Tracks kills against the level's zombie count and shows the share on the gameplay page's bar.
 * Init finds the bar and subscribes to level changes, which reset the rewards and kills through
 * SetupProgression; SetLevelValues brings the new count, and KilledBot moves the share from there.
 * Init should come before the first count, since UpdateProgress silently skips a missing bar.
 */
#include "game/world/LevelProgression.h"

#include "core/cheat/CheatManager.h"
#include "core/ui/Page.h"
#include "core/ui/PageName.h"
#include "core/ui/UiManager.h"
#include "game/world/WorldManager.h"
#include "platform/log/Log.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

#include <span>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::LevelProgression);

namespace Crushline {

namespace {
constexpr const char* DebugWindow = "Progression";
}

void LevelProgression::Init() {
    for (const auto& [text, value] : {std::pair{"Set 50% progress", 0.5f}, std::pair{"Set 75% progress", 0.75f},
                                      std::pair{"Set 100% progress", 1.f}}) {
        // The value is copied into the callback, as the loop variable is gone by the time the
        // button is pressed.
        Core::CheatManager::AddButton(DebugWindow, "", text, [this, value = value] {
            _testLevelProgression.Progress = value;
            _testLevelProgression.Set();
        });
    }
    Core::CheatManager::AddParamRef([this] { return std::to_string(_enemiesCount); }, DebugWindow, "Params",
                                    "_enemiesCount");
    Core::CheatManager::AddParamRef([this] { return std::to_string(_enemiesKilled); }, DebugWindow, "Params",
                                    "_enemiesKilled");
    Core::CheatManager::AddParamRef([this] { return fmt::format("{}", Progress()); }, DebugWindow, "Params",
                                    "_levelProgress");
    Core::CheatManager::BuildCanvas();
    FindProgressBar();
    if (WorldManager* world = WorldManager::Instance()) {
        world->OnChangedLevel.Subscribe(this, &LevelProgression::SetupProgression);
        // Remembers which world was subscribed to, so OnDestroy unsubscribes from that one even if
        // Instance() has changed by then.
        _subscribedWorld = world;
    }
}

void LevelProgression::OnDestroy() {
    if (WorldManager* world = _subscribedWorld.Get())
        world->OnChangedLevel.Unsubscribe(this, &LevelProgression::SetupProgression);
}

// The bar lives on the gameplay page of the UI scene; the page holds it in its hierarchy.
void LevelProgression::FindProgressBar() {
    // A bar already given through SetProgressBar is kept, and then no UiManager is needed.
    if (_progressBar) return;
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) throw std::runtime_error("LevelProgression: no UiManager to find the gameplay page's progress bar");
    Core::UI::Page& page = ui->GetPage(Core::PageName::GameplayPage);
    ProgressBar* bar = page.GetObject().GetComponentInChildren<ProgressBar>(true);
    if (!bar)
        throw std::runtime_error("LevelProgression: the gameplay page " + page.GetObject().Path() +
                                 " has no ProgressBar");
    SetProgressBar(bar);
}

void LevelProgression::SetProgressBar(Platform::Ref<ProgressBar> bar) {
    _progressBar = bar;
    // The test helper holds its own reference, so the bar should be changed through this method,
    // or the debug buttons would drive a different one.
    _testLevelProgression.Bar = bar;
}

void LevelProgression::SetupProgression() {
    if (ProgressBar* bar = _progressBar.Get()) {
        // Reward data is required only when there is a bar. The throw comes before the kills are
        // reset.
        if (!_progressRewardData) throw std::runtime_error(Path() + ": no _progressRewardData");
        bar->SetRewards(std::span<const Platform::Ref<ProgressReward>>(_progressRewardData->Rewards));
    }
    _enemiesKilled = 0;
}

void LevelProgression::SetLevelValues(int enemiesCount) {
    _enemiesCount = enemiesCount;
    _enemiesKilled = 0;
    if (enemiesCount <= 0)
        Platform::Log::Warning("{0}: the level has no zombies in its container; its progress stays 0", Path());
    UpdateProgress(true);
    // Comes after the bar update, so the level begins closed whatever that update set off.
    SetOpenedNextLevel(false);
}

float LevelProgression::Progress() const {
    if (_enemiesCount <= 0) return 0.f;
    // Both counts are cast first: 3 kills of 12 give 0.25, where integer division would give 0
    // until the last kill.
    return static_cast<float>(_enemiesKilled) / static_cast<float>(_enemiesCount);
}

void LevelProgression::UpdateProgress(bool isInst) {
    if (ProgressBar* bar = _progressBar.Get()) bar->SetFill(Progress(), isInst);
}

void LevelProgression::KilledBot() {
    ++_enemiesKilled;
    UpdateProgress(false);
}

void LevelProgression::SetOpenedNextLevel(bool isOpen) {
    // Stored before the event is raised, so a listener that reads the field sees the new state.
    // The event is raised even when the state does not change.
    IsNextLevelUnlocked = isOpen;
    OnNextLevelUnlockedChanged.Raise(IsNextLevelUnlocked);
}

}  // namespace Crushline
