// PrefsData: one defined preference key of the authoring data: its name, kind and default.
#pragma once

#include "core/runtime/prefs/DynamicValue.h"
#include "core/runtime/prefs/PrefsEnum.h"

#include <string>

namespace Core::Settings {

class PrefsSettingsManager;

class PrefsData {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("KeyName", &PrefsData::KeyName);
        b.Field("KeyType", &PrefsData::KeyType);
        b.Field("DefaultValue", &PrefsData::DefaultValue);
        b.Field("_isInCustomPlayerPrefs", &PrefsData::_isInCustomPlayerPrefs);
    }

    std::string KeyName = "KeyName";
    PrefsEnum KeyType = PrefsEnum::Int;
    /// What a read yields when the key is absent.
    DynamicValue DefaultValue;

    /// True when KeyName is a member of PrefsKey, so a typed accessor already exists.
    [[nodiscard]] bool IsInFile() const;
    /// Adds this record to the manager's custom keys.
    void AddKey(PrefsSettingsManager& manager);
    /// Removes this record from the manager's custom keys (nothing when it is not there).
    void RemoveKey(PrefsSettingsManager& manager);
    [[nodiscard]] bool IsInCustomPlayerPrefs() const { return _isInCustomPlayerPrefs; }

    friend bool operator==(const PrefsData& a, const PrefsData& b) {
        return a.KeyName == b.KeyName && a.KeyType == b.KeyType &&
               a.DefaultValue.GetValue() == b.DefaultValue.GetValue();
    }

private:
    friend class PrefsSettingsManager;
    bool _isInCustomPlayerPrefs = false;
};

}  // namespace Core::Settings
