/*
 * Keeps one process-wide content root directory and reads or lists the files under it. Reading
 * joins a content path to the root, loads the whole file, and throws ContentError on failure.
 * Listing returns paths relative to that same root, so they can go straight back into the reading
 * calls.
 */
#include "platform/content/ContentRoot.h"

#include "platform/content/ContentError.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#ifndef CRUSHLINE_CONTENT_DIR
#define CRUSHLINE_CONTENT_DIR "content"
#endif

namespace Platform {
namespace {

std::filesystem::path& Current() {
    // Initialised on the first call, so code running during static initialisation can use it too.
    static std::filesystem::path dir = CRUSHLINE_CONTENT_DIR;
    return dir;
}

}  // namespace

std::filesystem::path ContentRoot::Dir() {
    return Current();
}

void ContentRoot::SetDir(std::filesystem::path dir) {
    Current() = std::move(dir);
}

void ContentRoot::ResetDir() {
    Current() = CRUSHLINE_CONTENT_DIR;
}

std::filesystem::path ContentRoot::Resolve(std::string_view contentPath) {
    return Current() / std::filesystem::path(contentPath);
}

std::string ContentRoot::ReadText(std::string_view contentPath) {
    return ReadFile(Resolve(contentPath), contentPath);
}

std::string ContentRoot::ReadFile(const std::filesystem::path& file, std::string_view contentPath) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a failed status check also
    // ends in the ContentError below.
    if (!std::filesystem::is_regular_file(file, ec))
        throw ContentError(std::string(contentPath), "", "missing file (looked for " + file.string() + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(std::string(contentPath), "", "cannot open " + file.string());
    std::ostringstream text;
    // An empty file sets failbit on text, not on in, so it yields an empty string.
    text << in.rdbuf();
    if (in.bad()) throw ContentError(std::string(contentPath), "", "read error in " + file.string());
    return text.str();
}

std::vector<std::string> ContentRoot::ListFiles(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    std::filesystem::path base = Current();
    std::filesystem::path dir = base / std::filesystem::path(folder);
    std::error_code ec;
    // A missing folder gives an empty list, not an error.
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The extension needs its dot and matches case: ".json" accepts "a.scene.json" but not
        // "a.JSON".
        if (!extension.empty() && it->path().extension() != extension) continue;
        // The walk's paths begin with the root's very parts, so comparing the parts is enough
        // (relative() would resolve every path on the disk, a few system calls per file).
        out.push_back(it->path().lexically_relative(base).generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Platform
