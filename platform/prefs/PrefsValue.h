// The values the preference store keeps: 32-bit ints, 32-bit floats and strings, plus values of any
// other kind found in the file, which are kept exactly as written so that a rewrite never loses them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Platform {

/// A value of a kind the store does not read (a bool, null, array, object or out-of-range number
/// found in the file). `Json` is its compact JSON text; it is written back unchanged.
struct PrefsUnknown {
    std::string Json;
    bool operator==(const PrefsUnknown&) const = default;
};

/// One stored value. The alternative is the key's type: an int stays an int in the file.
using PrefsValue = std::variant<int32_t, float, std::string, PrefsUnknown>;

/// Every key of a store with its value, ordered by key (the file lists them in this order).
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

}  // namespace Platform
