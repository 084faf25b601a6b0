// The run's state from the framework's side: frames and game time, the saved level, and the pages
// the UI shows.
#include "game/world/RunState.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"

#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"

namespace Crushline {
namespace {

void WriteTime(StateValue& state) {
    state.Set("frame", Platform::Time::FrameCount());
    state.Set("gameTime", Platform::Time::GameTime());
}

void WriteLevel(StateValue& state) {
    state.Set("level", Core::PrefsContainer::Level());
}

// A page counts as shown while it is visible: its canvas (or, without one, its object) is on.
void WritePages(StateValue& state) {
    const Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) return;
    StateValue::Array shown;
    const Platform::EnumInfo& names = EnumInfoOf(static_cast<Core::PageName*>(nullptr));
    for (const Core::UI::Page* page : ui->RegisteredPages())
        if (page->IsVisible()) shown.emplace_back(names.NameOf(static_cast<int64_t>(page->GetPageName())));
    state.Set("pages", std::move(shown));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(FrameworkTime, WriteTime);
CRUSHLINE_RUN_STATE_WRITER(FrameworkLevel, WriteLevel);
CRUSHLINE_RUN_STATE_WRITER(FrameworkPages, WritePages);

}  // namespace Crushline
