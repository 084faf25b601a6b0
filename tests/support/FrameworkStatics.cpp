#include "tests/support/FrameworkStatics.h"

#include "core/runtime/boot/Initializer.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/world/AnalyticsManager.h"

namespace Testing {

void ResetFrameworkStatics() {
    Core::Settings::Initializer::Initializer::ResetForTests();
    Core::SceneManager::ResetInstanceForTests();
    Core::LevelsTreeController::ResetInstanceForTests();
    Core::PoolsManager::ResetInstanceForTests();
    Core::Settings::Settings::ResetForTests();
    Crushline::AnalyticsManager::ResetGameStartForTests();
}

}  // namespace Testing
