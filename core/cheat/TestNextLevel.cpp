/*
 * Keeps one level change shared by all buttons and looks it up at click time, so it can be set or
 * cleared after OnStart has subscribed to the click.
 */
#include "core/cheat/TestNextLevel.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::TestNextLevel);

namespace Core {

namespace {

std::function<void()>& LevelChange() {
    static std::function<void()> change;
    return change;
}

}  // namespace

void TestNextLevel::SetLevelChange(std::function<void()> levelChange) {
    LevelChange() = std::move(levelChange);
}

bool TestNextLevel::HasLevelChange() {
    return static_cast<bool>(LevelChange());
}

void TestNextLevel::OnStart() {
    Platform::Button* button = GetComponent<Platform::Button>();
    if (!button) throw std::runtime_error("TestNextLevel: no Button on " + GetObject().Path());
    button->OnClick.Subscribe(this, &TestNextLevel::OnClicked);
}

void TestNextLevel::OnClicked() {
    if (const std::function<void()>& change = LevelChange()) {
        change();
        return;
    }
    // The controller is checked before the level is written: without one the click throws and the
    // saved level stays as it was. Otherwise a saved 4 becomes 5 before LoadNextScene is called.
    LevelsTreeController* levels = LevelsTreeController::Instance();
    if (!levels) throw std::logic_error("TestNextLevel: no LevelsTreeController to load the next level");
    PrefsContainer::SetLevel(PrefsContainer::Level() + 1);
    levels->LoadNextScene(LoadSceneType::Single, false);
}

}  // namespace Core
