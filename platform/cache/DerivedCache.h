// DerivedCache: a folder of data made from other data that can always be made again (a level's
// navigation surface from its geometry, the verdict of a content check from the content files),
// each entry stored under a kind and the hash of everything it was made from. Entries are written
// whole through a rename, so readers never see half a file; a damaged or foreign entry reads as
// absent and is made again. The folder is process-wide and unset by default (nothing is cached);
// the game sets it to the player's cache folder.
#pragma once

#include "platform/cache/Hasher.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class DerivedCache {
public:
    /// Caches into `folder` (made when first written), or nowhere when null.
    static void SetFolder(std::optional<std::filesystem::path> folder);
    [[nodiscard]] static std::optional<std::filesystem::path> Folder();
    /// What tells this program's entries from another build's: entries written under another stamp
    /// read as absent. The game sets it from its executable file.
    static void SetProgramStamp(std::string stamp);
    [[nodiscard]] static std::string ProgramStamp();

    /// The player's cache folder: $XDG_CACHE_HOME/crushline, or ~/.cache/crushline when that is
    /// unset, empty or relative; null when neither can be found.
    [[nodiscard]] static std::optional<std::filesystem::path> DefaultFolder();

    /// The entry of `kind` ("nav", letters and digits) made from the input hashed as `key`, or null
    /// when there is none, no folder is set or the file is damaged.
    [[nodiscard]] static std::optional<std::vector<std::byte>> Read(std::string_view kind, const Hash128& key);
    /// Stores an entry, replacing any under the same kind and key; false (logged at debug level)
    /// when it cannot be written or no folder is set. Keeps at most `MaxEntriesPerKind` entries of a
    /// kind: the least recently written go first.
    static bool Write(std::string_view kind, const Hash128& key, std::span<const std::byte> data);
    static constexpr size_t MaxEntriesPerKind = 64;

    /// The file an entry lives in (when a folder is set).
    [[nodiscard]] static std::optional<std::filesystem::path> EntryFile(std::string_view kind, const Hash128& key);
};

}  // namespace Platform
