// LevelProgression: the kill count of the current level, the kill share shown on the progress bar,
// and whether the next level is open. The level sets the count when it starts; every zombie's
// death calls KilledBot. A level without zombies reads progress 0 (not a division by zero), so no
// star opens from kills there.
#pragma once

#include "game/screens/ProgressBar.h"
#include "game/world/ProgressRewardData.h"
#include "game/world/TestLevelProgression.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Crushline {

class WorldManager;

class LevelProgression : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_progressRewardData", &LevelProgression::_progressRewardData)
            .Field("_testLevelProgression", &LevelProgression::_testLevelProgression);
    }

    /// Called once by the world on its first frame: the "Progression" debug window, the gameplay
    /// page's progress bar, then SetupProgression on every WorldManager::OnChangedLevel.
    void Init();
    /// A new level begins: every star gets its reward again and closes; no kills yet.
    void SetupProgression();
    /// A new zombie count for the level: no kills, the bar set at once, the next level closed.
    void SetLevelValues(int enemiesCount);
    /// Pushes the kill share to the bar (at once when isInst); stars it reaches claim within the call.
    void UpdateProgress(bool isInst);
    /// Called by a zombie when it dies: one more kill, the bar animates to the new share.
    void KilledBot();
    /// Opens or closes the next level and tells the listeners (the map house).
    void SetOpenedNextLevel(bool isOpen);

    /// Whether the next level is open; false at start.
    bool IsNextLevelUnlocked = false;
    /// Raised by every SetOpenedNextLevel with the new state.
    Platform::Event<bool> OnNextLevelUnlockedChanged;

    /// Zombies counted in the current level.
    [[nodiscard]] int EnemiesCount() const { return _enemiesCount; }
    /// Zombies killed in the current level.
    [[nodiscard]] int EnemiesKilled() const { return _enemiesKilled; }
    /// Kills over count; 0 for a level without zombies; above 1 when uncounted zombies die.
    [[nodiscard]] float Progress() const;
    [[nodiscard]] ProgressBar* GetProgressBar() const { return _progressBar.Get(); }
    [[nodiscard]] TestLevelProgression& GetTestLevelProgression() { return _testLevelProgression; }

    /// Tests and code-built worlds: the reward list, and the bar when there is no gameplay page.
    void SetProgressRewardData(Platform::Ref<ProgressRewardData> data) { _progressRewardData = data; }
    void SetProgressBar(Platform::Ref<ProgressBar> bar);

    void OnDestroy() override;

private:
    void FindProgressBar();

    Platform::Ref<ProgressRewardData> _progressRewardData;
    TestLevelProgression _testLevelProgression;
    int _enemiesCount = 0;
    int _enemiesKilled = 0;
    Platform::Ref<ProgressBar> _progressBar;
    /// The world root whose level changes this progression follows.
    Platform::Ref<WorldManager> _subscribedWorld;
};

}  // namespace Crushline
