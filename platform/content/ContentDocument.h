// ContentDocument: one content file read and parsed, not yet turned into objects. Reading and
// parsing touch no engine state, so an asynchronous scene load does them off the main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class ContentDocument {
public:
    struct Data;

    ContentDocument() = default;

    /// Parses JSON text; throws ContentError naming `contentPath` and the line and column when it is not JSON.
    [[nodiscard]] static ContentDocument Parse(std::string_view contentPath, std::string_view text);
    /// Reads and parses a file of the content folder; throws ContentError when missing or unparsable.
    [[nodiscard]] static ContentDocument Read(std::string_view contentPath);
    /// Reads and parses a file by its full path (any thread); errors name `contentPath`.
    [[nodiscard]] static ContentDocument ReadFile(const std::filesystem::path& file, std::string_view contentPath);

    [[nodiscard]] const std::string& Path() const;
    [[nodiscard]] bool IsEmpty() const { return !_data; }
    /// The parsed tree (platform/content internals only).
    [[nodiscard]] const Data& Get() const { return *_data; }

private:
    std::shared_ptr<const Data> _data;
};

}  // namespace Platform
