// DynamicValue: the default of a defined preference key; only the member matching KeyType counts.
#pragma once

#include "core/runtime/prefs/PrefsEnum.h"

#include <any>
#include <string>

namespace Core::Settings {

class DynamicValue {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("KeyType", &DynamicValue::KeyType);
        b.Field("IntValue", &DynamicValue::IntValue);
        b.Field("FloatValue", &DynamicValue::FloatValue);
        b.Field("StringValue", &DynamicValue::StringValue);
        b.Field("BoolValue", &DynamicValue::BoolValue);
    }

    /// Tag of the constructor that copies the values only.
    struct ValuesOnly {};

    DynamicValue() = default;
    /// Copies the four values of `other`, not its KeyType (plain copies copy everything).
    DynamicValue(ValuesOnly, const DynamicValue& other);

    PrefsEnum KeyType = PrefsEnum::Int;
    int IntValue = 0;
    float FloatValue = 0.f;
    std::string StringValue;
    bool BoolValue = false;

    void Set(int value) { IntValue = value; }
    void Set(float value) { FloatValue = value; }
    void Set(std::string value) { StringValue = std::move(value); }
    void Set(const char* value) { StringValue = value; }
    void Set(bool value) { BoolValue = value; }
    /// Sets the member matching a boxed int, float, bool or string; anything else (or empty) changes nothing.
    void Set(const std::any& value);

    /// The value written as a source literal by KeyType: 5, 1.5f, "abc", 1 or 0.
    [[nodiscard]] std::string GetValue() const;
};

}  // namespace Core::Settings
