/*
 * Turns game moments into calls on two services. A level's start or end goes to the publisher
 * services first and then, through GASendProgress, to the analytics outlet; the game start goes to
 * the analytics outlet alone. Callers pass zero-based indices and each outgoing call adds the one
 * itself, so an index must be handed from method to method unshifted.
 */
#include "game/world/AnalyticsManager.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/services/PublisherServices.h"

namespace Crushline {
PLATFORM_REGISTER_TYPE(Crushline::AnalyticsManager);

AnalyticsManager* AnalyticsManager::Instance() {
    return Core::SingleInstance<AnalyticsManager>::Get();
}

void AnalyticsManager::OnCreate() {
    (void)Core::SingleInstance<AnalyticsManager>::Claim(*this, true);
}

void AnalyticsManager::OnDestroy() {
    Core::SingleInstance<AnalyticsManager>::Release(*this);
}

void AnalyticsManager::AnalyticsSendGameStart() {
    // The flag is static, so a manager created later in the same process does not send the event
    // again.
    if (_gameStartCalled) return;
    _gameStartCalled = true;
    Platform::AnalyticsOutlet::Current().DesignEvent("game_start");
}

void AnalyticsManager::GASendProgress(Platform::ProgressionStatus status, int levelIndex) {
    Platform::AnalyticsOutlet::Current().ProgressionEvent(status, fmt::format("level_{0}", levelIndex + 1));
}

void AnalyticsManager::AnalyticsSendLevelStart(int levelIndex) {
    Platform::PublisherServices::Current().LevelStarted(levelIndex + 1);
    GASendProgress(Platform::ProgressionStatus::Start, levelIndex);
}

void AnalyticsManager::AnalyticsSendLevelComplete(int levelIndex) {
    SendLevelEnd(levelIndex, true);
}

void AnalyticsManager::AnalyticsSendLevelFail(int levelIndex) {
    SendLevelEnd(levelIndex, false);
}

void AnalyticsManager::SendLevelEnd(int levelIndex, bool completed) {
    auto& publisher = Platform::PublisherServices::Current();
    publisher.AttributionLevelCompleted(levelIndex + 1);
    publisher.LevelCompleted(levelIndex + 1, completed);
    // Passes the raw index because GASendProgress adds one: index 4 reaches the publisher as 5 and
    // the outlet as "level_5".
    GASendProgress(completed ? Platform::ProgressionStatus::Complete : Platform::ProgressionStatus::Fail, levelIndex);
}

}  // namespace Crushline
