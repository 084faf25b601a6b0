#include "tests/support/FrameworkStatics.h"

#include "core/runtime/Initializer.h"
#include "core/runtime/LevelsTreeController.h"
#include "core/runtime/PoolsManager.h"
#include "core/runtime/SceneManager.h"
#include "core/runtime/Settings.h"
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
