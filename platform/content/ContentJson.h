// Internal to platform/content: the parsed tree behind a ContentDocument, and JSON pointer helpers.
#pragma once

#include "platform/content/ContentDocument.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Platform {

struct ContentDocument::Data {
    std::string Path;
    nlohmann::json Root;
};

namespace ContentJson {

/// The pointer to a member of the value at `base` (escapes '~' and '/').
[[nodiscard]] std::string Member(const std::string& base, std::string_view key);
/// The pointer to an element of the array at `base`.
[[nodiscard]] std::string Element(const std::string& base, size_t index);
/// A short name of a value's kind for messages ("a string", "an array", "null").
[[nodiscard]] std::string KindOf(const nlohmann::json& value);

}  // namespace ContentJson
}  // namespace Platform
