// The run's state from the tutorial hints: which of the two stored hints have been shown and what
// the cursor points at now (the target's name, or null).
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/screens/GameplayPage.h"
#include "game/world/RunState.h"
#include "platform/object/SceneObject.h"

namespace Crushline {
namespace {

void WriteTutorial(StateValue& state) {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    auto* gameplay = ui ? ui->GetPage<GameplayPage>(Core::PageName::GameplayPage) : nullptr;
    const TutorialCursor* cursor = gameplay ? gameplay->TutorialCursor() : nullptr;
    if (!cursor) return;
    StateValue value = StateValue::MakeObject();
    value.Set("sellShown", Core::PrefsContainer::IsTutorialSell());
    value.Set("upgradeShown", Core::PrefsContainer::IsTutorialUpgrade());
    const Platform::SceneObject* target = cursor->IsShowing() ? cursor->Target() : nullptr;
    value.Set("cursorTarget", target ? StateValue(target->Name()) : StateValue());
    state.Set("tutorial", std::move(value));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Tutorial, WriteTutorial);

}  // namespace Crushline
