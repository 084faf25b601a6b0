#include "core/cheat/TestNextLevel.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::TestNextLevel);

namespace Core {

void TestNextLevel::OnStart() {
    Platform::Button* button = GetComponent<Platform::Button>();
    if (!button) throw std::runtime_error("TestNextLevel: no Button on " + GetObject().Path());
    button->OnClick.Subscribe(this, &TestNextLevel::OnClicked);
}

void TestNextLevel::OnClicked() {
    LevelsTreeController* levels = LevelsTreeController::Instance();
    if (!levels) throw std::logic_error("TestNextLevel: no LevelsTreeController to load the next level");
    PrefsContainer::SetLevel(PrefsContainer::Level() + 1);
    levels->LoadNextScene(LoadSceneType::Single, false);
}

}  // namespace Core
