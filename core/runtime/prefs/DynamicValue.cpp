/*
 * Keeps a default in four parallel members and turns the one KeyType selects into literal text.
 * Set chooses the member from the type of the boxed value and never touches KeyType, so the caller
 * must keep the two in step.
 */
#include "core/runtime/prefs/DynamicValue.h"

#include "platform/log/Log.h"

namespace Core::Settings {

DynamicValue::DynamicValue(ValuesOnly, const DynamicValue& other)
    : IntValue(other.IntValue),
      FloatValue(other.FloatValue),
      StringValue(other.StringValue),
      BoolValue(other.BoolValue) {}

void DynamicValue::Set(const std::any& value) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches exact
    // types, so a boxed double or const char* changes nothing.
    if (const int* i = std::any_cast<int>(&value))
        IntValue = *i;
    else if (const float* f = std::any_cast<float>(&value))
        FloatValue = *f;
    else if (const bool* b = std::any_cast<bool>(&value))
        BoolValue = *b;
    else if (const std::string* s = std::any_cast<std::string>(&value))
        StringValue = *s;
}

std::string DynamicValue::GetValue() const {
    switch (KeyType) {
        case PrefsEnum::Int:
            return std::to_string(IntValue);
        case PrefsEnum::Float:
            return fmt::format("{0}f", FloatValue);
        case PrefsEnum::String:
            return "\"" + StringValue + "\"";
        case PrefsEnum::Bool:
            return BoolValue ? "1" : "0";
    }
    // Reached only when KeyType holds a value outside the four enumerators.
    return {};
}

}  // namespace Core::Settings
