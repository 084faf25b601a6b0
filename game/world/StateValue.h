// StateValue: a JSON-shaped value (null, bool, integer, number, text, array, object with keys in
// insertion order) that the game's systems fill for the run's state file (--state-out).
#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Crushline {

class StateValue {
public:
    using Array = std::vector<StateValue>;
    using Object = std::vector<std::pair<std::string, StateValue>>;

    StateValue() = default;
    StateValue(bool v) : _value(v) {}
    StateValue(int v) : _value(int64_t(v)) {}
    StateValue(int64_t v) : _value(v) {}
    StateValue(double v) : _value(v) {}
    StateValue(std::string v) : _value(std::move(v)) {}
    StateValue(const char* v) : _value(std::string(v)) {}
    /// A position or direction as the array [x, y, z].
    StateValue(Platform::Vec3 v) : _value(Array{double(v.x), double(v.y), double(v.z)}) {}
    StateValue(Array v) : _value(std::move(v)) {}

    /// An empty object.
    [[nodiscard]] static StateValue MakeObject() {
        StateValue v;
        v._value = Object{};
        return v;
    }

    [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    [[nodiscard]] bool IsObject() const { return std::holds_alternative<Object>(_value); }

    /// Sets a key of an object (replacing an earlier value of that key, which keeps its place);
    /// a null value becomes an empty object first. Returns this value for chaining.
    StateValue& Set(const std::string& key, StateValue value);
    /// The value of a key of an object, or null when absent or not an object.
    [[nodiscard]] const StateValue* Find(const std::string& key) const;

    /// Compact JSON text. Numbers that are not finite are written as null (JSON has no NaN).
    [[nodiscard]] std::string ToJson() const;

private:
    void Write(std::string& out) const;
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> _value;
};

}  // namespace Crushline
