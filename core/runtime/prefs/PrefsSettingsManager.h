// PrefsSettingsManager: settings asset with the framework's custom preference key definitions,
// used by the authoring tools that write typed accessors.
#pragma once

#include "core/runtime/prefs/PrefsData.h"

#include "platform/content/Asset.h"

#include <vector>

namespace Core::Settings {

class PrefsSettingsManager : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("CustomPlayerPrefs", &PrefsSettingsManager::CustomPlayerPrefs);
        b.Field("_editingKey", &PrefsSettingsManager::_editingKey);
    }

    /// Appends a record and starts a fresh one for editing.
    void AddPrefsData(const PrefsData& data);
    /// Removes the last equal record; nothing when there is none.
    void RemovePrefsData(const PrefsData& data);
    [[nodiscard]] const std::vector<PrefsData>& Custom() const { return CustomPlayerPrefs; }
    [[nodiscard]] PrefsData& EditingKey() { return _editingKey; }

private:
    std::vector<PrefsData> CustomPlayerPrefs;
    PrefsData _editingKey;
};

}  // namespace Core::Settings
