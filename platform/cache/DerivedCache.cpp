/*
 * Stores each entry as one file whose path EntryFile derives from the folder, the kind, the key
 * and the program stamp. Write builds a header and payload in memory, puts them in a temporary
 * file, renames it into place and then prunes the kind's folder. Read takes the header fields in
 * the same order and gives up at the first mismatch, so the two must change together. The folder
 * and stamp are shared by all threads under one mutex, held only while they are copied or
 * replaced, not during file work.
 */
#include "platform/cache/DerivedCache.h"

#include "platform/log/Log.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

namespace Platform {
namespace {

// There is no terminating null, so both reading and writing go by sizeof(Magic).
constexpr char Magic[8] = {'C', 'R', 'L', 'C', 'A', 'C', 'H', 'E'};
constexpr uint32_t FormatVersion = 1;
// The largest entry read back; anything larger is not one of ours.
constexpr uint64_t MaxEntryBytes = 64ull << 20;

// Lock guards both fields; the getters return copies, so callers never hold a reference into the
// shared state.
struct State {
    std::mutex Lock;
    std::optional<std::filesystem::path> Folder;
    std::string Stamp;
};

State& Shared() {
    static State state;
    return state;
}

// The kind becomes a folder name, so path separators and dots must stay out, and an empty one
// would put entries straight into the cache folder.
bool ValidKind(std::string_view kind) {
    return !kind.empty() && std::all_of(kind.begin(), kind.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

template <class T>
void Put(std::string& out, const T& value) {
    // Copies the value as it lies in memory, so byte order and width are part of the file format;
    // Take has to use the same types.
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T>
bool Take(std::string_view& in, T& value) {
    // Short input leaves both the view and the value untouched.
    if (in.size() < sizeof(T)) return false;
    std::memcpy(&value, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return true;
}

Hash128 PayloadHash(std::span<const std::byte> data) {
    return Hasher().Add(data).Finish();
}

// The oldest entries of a kind go once there are more than the limit.
void Prune(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        // Temporary files end in ".tmp-" and numbers, so a write still in progress is neither
        // counted nor removed.
        if (e.path().extension() != ".bin") continue;
        entries.emplace_back(e.last_write_time(ec), e.path());
    }
    if (entries.size() <= DerivedCache::MaxEntriesPerKind) return;
    std::sort(entries.begin(), entries.end());
    // Sorting by write time puts the oldest first: with 66 entries and a limit of 64, indexes 0
    // and 1 are removed.
    for (size_t i = 0; i + DerivedCache::MaxEntriesPerKind < entries.size(); ++i)
        std::filesystem::remove(entries[i].second, ec);
}

}  // namespace

void DerivedCache::SetFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard<std::mutex> hold(Shared().Lock);
    Shared().Folder = std::move(folder);
}

std::optional<std::filesystem::path> DerivedCache::Folder() {
    std::lock_guard<std::mutex> hold(Shared().Lock);
    return Shared().Folder;
}

void DerivedCache::SetProgramStamp(std::string stamp) {
    std::lock_guard<std::mutex> hold(Shared().Lock);
    Shared().Stamp = std::move(stamp);
}

std::string DerivedCache::ProgramStamp() {
    std::lock_guard<std::mutex> hold(Shared().Lock);
    return Shared().Stamp;
}

std::optional<std::filesystem::path> DerivedCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "crushline";
    if (const char* home = std::getenv("HOME"); home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".cache" / "crushline";
    return std::nullopt;
}

std::optional<std::filesystem::path> DerivedCache::EntryFile(std::string_view kind, const Hash128& key) {
    const std::optional<std::filesystem::path> folder = Folder();
    if (!folder || !ValidKind(kind)) return std::nullopt;
    // Another build's entry for the same input has another name, so that two builds do not take
    // turns replacing it.
    const Hash128 name = Hasher().Add(ProgramStamp()).AddValue(key.High).AddValue(key.Low).Finish();
    return *folder / std::string(kind) / (name.Hex() + ".bin");
}

std::optional<std::vector<std::byte>> DerivedCache::Read(std::string_view kind, const Hash128& key) {
    const std::optional<std::filesystem::path> file = EntryFile(kind, key);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string_view view(bytes);
    const std::string stamp = ProgramStamp();
    auto damaged = [&](const char* why) -> std::optional<std::vector<std::byte>> {
        Log::Debug("DerivedCache: {} is not used ({}); it is made again", file->string(), why);
        return std::nullopt;
    };
    // The size is tested before the bytes are compared, since the file may be shorter than the
    // magic.
    if (view.size() < sizeof(Magic) || std::memcmp(view.data(), Magic, sizeof(Magic)) != 0)
        return damaged("not a cache entry");
    view.remove_prefix(sizeof(Magic));
    uint32_t version = 0, stampLength = 0;
    if (!Take(view, version) || version != FormatVersion) return damaged("another format");
    // The stored length comes from the file, so it is checked against the bytes left before the
    // stamp is cut out.
    if (!Take(view, stampLength) || view.size() < stampLength || view.substr(0, stampLength) != stamp)
        return damaged("made by another build");
    view.remove_prefix(stampLength);
    Hash128 storedKey, storedHash;
    uint64_t size = 0;
    // The file name is itself only a hash, so the full key is compared too; this also catches an
    // entry file that was renamed or copied.
    if (!Take(view, storedKey.High) || !Take(view, storedKey.Low) || storedKey != key) return damaged("another key");
    // The limit is applied before the payload buffer is allocated. The exact size match rejects
    // surplus bytes as well as missing ones.
    if (!Take(view, size) || size > MaxEntryBytes || !Take(view, storedHash.High) || !Take(view, storedHash.Low) ||
        view.size() != size)
        return damaged("cut short");
    std::vector<std::byte> data(size);
    if (size > 0) std::memcpy(data.data(), view.data(), size);
    if (PayloadHash(data) != storedHash) return damaged("its contents do not match their hash");
    return data;
}

bool DerivedCache::Write(std::string_view kind, const Hash128& key, std::span<const std::byte> data) {
    const std::optional<std::filesystem::path> file = EntryFile(kind, key);
    if (!file) return false;
    // Layout: magic, version, stamp length, stamp, key, payload size, payload hash, payload. A
    // change to it needs a new FormatVersion, so that older files are turned away.
    std::string bytes(Magic, sizeof(Magic));
    const std::string stamp = ProgramStamp();
    Put(bytes, FormatVersion);
    Put(bytes, static_cast<uint32_t>(stamp.size()));
    bytes += stamp;
    Put(bytes, key.High);
    Put(bytes, key.Low);
    Put(bytes, static_cast<uint64_t>(data.size()));
    const Hash128 hash = PayloadHash(data);
    Put(bytes, hash.High);
    Put(bytes, hash.Low);
    if (!data.empty()) bytes.append(reinterpret_cast<const char*>(data.data()), data.size());

    std::error_code ec;
    // The error is not checked here: if the folder could not be made, opening the temporary file
    // below fails and is reported there.
    std::filesystem::create_directories(file->parent_path(), ec);
    // A name of its own per writer, then a rename: another process reads the old entry or the new one.
    static std::atomic<uint64_t> counter{0};
    // The temporary file sits beside its target, so the rename stays within one folder. The
    // process id separates processes and the counter separates calls within one.
    const std::filesystem::path temp =
        file->string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The flush brings out errors of writes still held in the stream's buffer, before the
        // rename could publish an incomplete file. The enclosing block closes the stream first.
        if (!(out << bytes) || !out.flush()) {
            out.close();
            std::filesystem::remove(temp, ec);
            Log::Debug("DerivedCache: cannot write {}", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, *file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Log::Debug("DerivedCache: cannot write {}: {}", file->string(), ec.message());
        return false;
    }
    // Runs after the rename so that the new entry counts towards the limit.
    Prune(file->parent_path());
    return true;
}

}  // namespace Platform
