/*
 * Passes the player's progress straight through to the preference store, so no state is held here.
 * SetLevel alone forces a save to the file; the money and tutorial setters only update the store.
 */
#include "core/runtime/prefs/PrefsContainer.h"

#include "platform/prefs/Prefs.h"

namespace Core {

int PrefsContainer::Level() {
    return Platform::Prefs::GetInt("Level", 0);
}
void PrefsContainer::SetLevel(int value) {
    // An absent key reads as 0, so comparing values alone would treat SetLevel(0) on a fresh store
    // as no change and skip the save. The comparison must also come before SetInt, which
    // overwrites the old value.
    const bool changed = !Platform::Prefs::HasKey("Level") || Level() != value;
    Platform::Prefs::SetInt("Level", value);
    // A level reached goes to the file at once (waiting for the disk), not with the frame's save.
    if (changed) (void)Platform::Prefs::Save();
}
int PrefsContainer::Money() {
    return Platform::Prefs::GetInt("Money", 0);
}
void PrefsContainer::SetMoney(int value) {
    Platform::Prefs::SetInt("Money", value);
}
bool PrefsContainer::IsTutorialSell() {
    return Platform::Prefs::GetInt("IsTutorialSell", 0) == 1;
}
void PrefsContainer::SetIsTutorialSell(bool value) {
    Platform::Prefs::SetInt("IsTutorialSell", value ? 1 : 0);
}
bool PrefsContainer::IsTutorialUpgrade() {
    return Platform::Prefs::GetInt("IsTutorialUpgrade", 0) == 1;
}
void PrefsContainer::SetIsTutorialUpgrade(bool value) {
    Platform::Prefs::SetInt("IsTutorialUpgrade", value ? 1 : 0);
}

}  // namespace Core
