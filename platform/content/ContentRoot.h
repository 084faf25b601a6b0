// ContentRoot: where authored content lives (the source tree's content/ folder unless the app is
// told otherwise with --content-dir), and reading files from it by content path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ContentRoot {
public:
    /// The content folder in use.
    [[nodiscard]] static std::filesystem::path Dir();
    /// Points content loading at another folder (tests, --content-dir). Main thread, between loads.
    static void SetDir(std::filesystem::path dir);
    /// Back to the folder the build was configured with.
    static void ResetDir();
    /// The file of a content path ("scenes/Boot.json") inside the content folder.
    [[nodiscard]] static std::filesystem::path Resolve(std::string_view contentPath);
    /// The whole file; throws ContentError naming the path when it is missing or unreadable.
    [[nodiscard]] static std::string ReadText(std::string_view contentPath);
    /// Reads a file by its full path (safe off the main thread); throws ContentError naming `contentPath`.
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& file, std::string_view contentPath);
    /// Content paths of every file below a folder ("resources/Core"), sorted; empty when it does not exist.
    [[nodiscard]] static std::vector<std::string> ListFiles(std::string_view folder,
                                                            std::string_view extension = ".json");
};

}  // namespace Platform
