// AtomicFile: whole-file reads and crash-safe whole-file replacement. A replace writes a temporary
// file next to the target, syncs it, renames it over the target and syncs the folder, so that after a
// crash or power cut the target holds either the old or the new contents, never a mix.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

/// What a file operation did; `Error` says why when it failed.
struct FileStatus {
    enum class Kind { Ok, Missing, Failed };
    Kind Result = Kind::Ok;
    std::string Error;
    [[nodiscard]] bool Ok() const { return Result == Kind::Ok; }
};

class AtomicFile {
public:
    /// Prefix of the temporary files a replace of `file` makes in its folder (the file name plus
    /// ".tmp-"); leftovers of a crash can be found and removed by it.
    [[nodiscard]] static std::string TempPrefix(const std::filesystem::path& file);
    /// Replaces `file` with `contents`; the folder must exist. On failure the old file is untouched
    /// and no temporary file is left behind.
    [[nodiscard]] static FileStatus Replace(const std::filesystem::path& file, std::string_view contents);
    /// Reads all of `file` into `out` (Missing when it or its folder does not exist; Failed when it cannot be read
    /// or is larger than `maxBytes`).
    [[nodiscard]] static FileStatus Read(const std::filesystem::path& file, std::string& out, size_t maxBytes);
    /// Removes the temporary files a crashed replace of `file` may have left; returns how many.
    static int RemoveLeftovers(const std::filesystem::path& file);
};

}  // namespace Platform
