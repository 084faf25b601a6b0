/*
 * Turns the build file into an ordered scene list and answers lookups by build index or by name.
 * Read collects faults while it walks the entries and throws them together at the end, so a list
 * that reaches the caller holds no two scenes of the same name. Find and IndexOf then work on that
 * fixed order, where an entry's position is its build index.
 */
#include "platform/content/BuildList.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentJson.h"

#include <fmt/format.h>

#include <filesystem>

namespace Platform {

BuildList BuildList::Read(std::string_view contentPath) {
    ContentDocument doc = ContentDocument::Read(contentPath);
    const nlohmann::json& root = doc.Get().Root;
    std::string file(contentPath);
    std::vector<ContentProblem> problems;
    auto problem = [&](std::string at, std::string message) {
        problems.push_back({file, std::move(at), std::move(message)});
    };
    BuildList list;
    // Without a scenes array there is nothing to walk, so this fault throws at once instead of
    // joining the list. The key test comes before the lookup because operator[] on a const json
    // needs the key to exist.
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        throw ContentError(file, "", "expected {\"scenes\": [scene paths]}");
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "scenes")
            problem(ContentJson::Member("", it.key()), fmt::format("unknown key '{}' (expected scenes)", it.key()));
    const nlohmann::json& scenes = root["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const nlohmann::json& e = scenes[i];
        std::string at = ContentJson::Element("/scenes", i);
        Entry entry;
        if (e.is_string()) {
            entry.Path = e.get<std::string>();
        } else if (e.is_object() && e.contains("path") && e["path"].is_string()) {
            entry.Path = e["path"].get<std::string>();
            if (e.contains("name")) {
                if (e["name"].is_string())
                    entry.Name = e["name"].get<std::string>();
                else
                    problem(ContentJson::Member(at, "name"), "expected a scene name string");
            }
            for (auto k = e.begin(); k != e.end(); ++k)
                if (k.key() != "path" && k.key() != "name")
                    problem(ContentJson::Member(at, k.key()),
                            fmt::format("unknown key '{}' (expected path, name)", k.key()));
        } else {
            problem(at, fmt::format("expected a scene path or {{\"path\": ..., \"name\": ...}}, found {}",
                                    ContentJson::KindOf(e)));
            continue;
        }
        // An entry that gives an empty name also falls back to the file stem:
        // "scenes/UserInterface.json" becomes "UserInterface".
        if (entry.Name.empty()) entry.Name = std::filesystem::path(entry.Path).stem().string();
        // The entry is not in the list yet, so a match is an earlier scene. With
        // scenes/a/Boot.json at index 0, a later scenes/b/Boot.json is reported against build
        // index 0.
        if (list.IndexOf(entry.Name) >= 0)
            problem(at, fmt::format("a second scene named '{}' (build index {} has that name)", entry.Name,
                                    list.IndexOf(entry.Name)));
        list._entries.push_back(std::move(entry));
    }
    if (!problems.empty()) throw ContentError(std::move(problems));
    return list;
}

const BuildList::Entry* BuildList::Find(int buildIndex) const {
    // Tested as an int before the cast, since -1 would turn into a huge size_t. The returned
    // pointer aims into _entries and is valid only while this list lives unchanged.
    if (buildIndex < 0 || buildIndex >= Count()) return nullptr;
    return &_entries[static_cast<size_t>(buildIndex)];
}

int BuildList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace Platform
