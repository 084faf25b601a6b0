// The run's state from the wallet: the balance, which is the saved money itself.
#include "game/world/RunState.h"

#include "core/runtime/prefs/PrefsContainer.h"

namespace Crushline {
namespace {

void WriteMoney(StateValue& state) {
    state.Set("money", Core::PrefsContainer::Money());
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Money, WriteMoney);

}  // namespace Crushline
