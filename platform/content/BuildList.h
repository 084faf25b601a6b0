// BuildList: the scenes of the build by build index, read from content/build.json:
//   {"scenes": ["scenes/Boot.json", {"name": "UI", "path": "scenes/UserInterface.json"}]}
// A scene's name is its file name without extension unless the entry names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class BuildList {
public:
    struct Entry {
        std::string Name;
        /// Content path of the scene file.
        std::string Path;
    };

    /// Reads content/build.json; throws ContentError when it is missing or malformed.
    [[nodiscard]] static BuildList Read(std::string_view contentPath = "build.json");

    [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; }
    [[nodiscard]] int Count() const { return static_cast<int>(_entries.size()); }
    /// The entry of a build index, or null when the index is not in the build.
    [[nodiscard]] const Entry* Find(int buildIndex) const;
    /// The build index of a scene name, or -1.
    [[nodiscard]] int IndexOf(std::string_view name) const;

private:
    std::vector<Entry> _entries;
};

}  // namespace Platform
