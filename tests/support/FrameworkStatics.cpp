/*
 * Puts process-wide state back in one call, because statics outlive a single test and the next one
 * in the same process would otherwise start with leftovers. It touches no engine or fixture, so a
 * test that boots has to call it itself.
 */
#include "tests/support/FrameworkStatics.h"

#include "core/cheat/TestNextLevel.h"
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/boot/SingleInstance.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/feedback/GameSounds.h"
#include "game/feedback/ScreenShake.h"
#include "game/loot/MoneyManager.h"
#include "game/screens/LoadingScreen.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/world/AnalyticsManager.h"
#include "game/world/WorldManager.h"

namespace Testing {

void ResetFrameworkStatics() {
    Core::Settings::Initializer::Initializer::ResetForTests();
    Core::SceneManager::ResetInstanceForTests();
    Core::LevelsTreeController::ResetInstanceForTests();
    Core::PoolsManager::ResetInstanceForTests();
    Core::Settings::Settings::ResetForTests();
    Crushline::AnalyticsManager::ResetGameStartForTests();
    // SingleInstance is a template reset per type, so a service newly kept this way needs its own
    // line here.
    Core::SingleInstance<Crushline::MoneyManager>::Reset();
    Core::SingleInstance<Crushline::GameSounds>::Reset();
    Core::SingleInstance<Crushline::ScreenShake>::Reset();
    Core::SingleInstance<Crushline::UpgradeSystem>::Reset();
    Core::SingleInstance<Crushline::WorldManager>::Reset();
    Core::SingleInstance<Crushline::LoadingScreen>::Reset();
    // An empty value replaces whatever level change an earlier test set.
    Core::TestNextLevel::SetLevelChange({});
}

}  // namespace Testing
