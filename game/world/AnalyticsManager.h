// AnalyticsManager: sends the game's few events (run start, level start/complete/fail) to the
// analytics client and to the publisher services. Level numbers sent are one-based. One instance
// lives for the run; a second removes itself.
#pragma once

#include "platform/object/Component.h"
#include "platform/services/AnalyticsOutlet.h"

#include <string>

namespace Crushline {

class AnalyticsManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_isDebugLog", &AnalyticsManager::_isDebugLog).Field("_debugPrefix", &AnalyticsManager::_debugPrefix);
    }

    /// The live manager, or null.
    [[nodiscard]] static AnalyticsManager* Instance();

    /// The design event "game_start", once per process.
    void AnalyticsSendGameStart();
    /// The player started the level with this zero-based index.
    void AnalyticsSendLevelStart(int levelIndex);
    /// The level with this zero-based index was completed.
    void AnalyticsSendLevelComplete(int levelIndex);
    /// The level with this zero-based index was failed.
    void AnalyticsSendLevelFail(int levelIndex);
    /// The progression event "level_<index + 1>" with the status.
    void GASendProgress(Platform::ProgressionStatus status, int levelIndex);

    /// Whether "game_start" has been sent in this process.
    [[nodiscard]] static bool GameStartCalled() { return _gameStartCalled; }
    /// Forgets that "game_start" was sent (tests only).
    static void ResetGameStartForTests() { _gameStartCalled = false; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SendLevelEnd(int levelIndex, bool completed);

    bool _isDebugLog = true;
    std::string _debugPrefix = "*** Analytics -> ";
    static inline bool _gameStartCalled = false;
};

}  // namespace Crushline
