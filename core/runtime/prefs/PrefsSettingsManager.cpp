/*
 * Maintains the list of custom key definitions, with PrefsData's add and remove calls forwarding
 * to the manager. Records are stored by copy and matched by name, kind and default text, not by
 * identity.
 */
#include "core/runtime/prefs/PrefsSettingsManager.h"

#include "core/runtime/prefs/PrefsKey.h"

#include <algorithm>

PLATFORM_REGISTER_TYPE(Core::Settings::PrefsSettingsManager);

namespace Core::Settings {

bool PrefsData::IsInFile() const {
    // The null pointer only selects the enum by its type.
    return EnumInfoOf(static_cast<PrefsKey*>(nullptr)).ValueOf(KeyName).has_value();
}

void PrefsData::AddKey(PrefsSettingsManager& manager) {
    // Set before the call so that the stored copy carries the flag too.
    _isInCustomPlayerPrefs = true;
    manager.AddPrefsData(*this);
}

void PrefsData::RemoveKey(PrefsSettingsManager& manager) {
    manager.RemovePrefsData(*this);
}

void PrefsSettingsManager::AddPrefsData(const PrefsData& data) {
    // The copy must come before the reset: `data` may be _editingKey itself, and resetting first
    // would append a blank record.
    CustomPlayerPrefs.push_back(data);
    _editingKey = PrefsData();
}

void PrefsSettingsManager::RemovePrefsData(const PrefsData& data) {
    auto it = std::find(CustomPlayerPrefs.rbegin(), CustomPlayerPrefs.rend(), data);
    // base() of a reverse iterator points one past its element, so stepping once more yields the
    // forward iterator to the match itself.
    if (it != CustomPlayerPrefs.rend()) CustomPlayerPrefs.erase(std::next(it).base());
}

}  // namespace Core::Settings
