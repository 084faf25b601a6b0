/*
 * Parses JSON text into a shared, read-only tree and builds the JSON pointers and value names used
 * in content error messages. Read and ReadFile differ only in how they fetch the text; both end in
 * Parse, which turns the library's exceptions into ContentError. Copies of a document share one
 * tree.
 */
#include "platform/content/ContentDocument.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentJson.h"
#include "platform/content/ContentRoot.h"

#include <fmt/format.h>

namespace Platform {
namespace {

// Line and column of a byte offset, for parse error messages.
std::string Where(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace

ContentDocument ContentDocument::Parse(std::string_view contentPath, std::string_view text) {
    auto data = std::make_shared<Data>();
    data->Path = std::string(contentPath);
    try {
        // The handler for parse_error must stay ahead of the one for its base class exception, or
        // the position would be lost.
        data->Root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text repeats the offset; keep its reason and give a line and column.
        std::string reason = e.what();
        // Drops the library's bracketed error id in front of the reason. The byte position below
        // counts from 1, so it is lowered by one to make an offset.
        if (size_t cut = reason.find("parse error"); cut != std::string::npos) reason = reason.substr(cut);
        throw ContentError(std::string(contentPath), "",
                           fmt::format("not valid JSON at {}: {}", Where(text, e.byte ? e.byte - 1 : 0), reason));
    } catch (const nlohmann::json::exception& e) {
        // Also a parse failure, raised as another kind (a number too large for a double, for one).
        throw ContentError(std::string(contentPath), "", fmt::format("not valid JSON: {}", e.what()));
    }
    ContentDocument doc;
    doc._data = std::move(data);
    return doc;
}

ContentDocument ContentDocument::Read(std::string_view contentPath) {
    return Parse(contentPath, ContentRoot::ReadText(contentPath));
}

ContentDocument ContentDocument::ReadFile(const std::filesystem::path& file, std::string_view contentPath) {
    return Parse(contentPath, ContentRoot::ReadFile(file, contentPath));
}

const std::string& ContentDocument::Path() const {
    // A default-constructed document has no data, so the returned reference needs a string that
    // outlives the call. Get has no such fallback and needs a document that is not empty.
    static const std::string none;
    return _data ? _data->Path : none;
}

namespace ContentJson {

std::string Member(const std::string& base, std::string_view key) {
    std::string out = base;
    out += '/';
    // Escaping one character at a time keeps the '~' of an inserted "~1" from being escaped again.
    // Base "/a" with key "x/y~z" gives "/a/x~1y~0z".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Element(const std::string& base, size_t index) {
    return base + "/" + std::to_string(index);
}

std::string KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

}  // namespace ContentJson
}  // namespace Platform
