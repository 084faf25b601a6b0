// PrefsStore: one preference store, in memory or backed by prefs.json in a folder. Writes change the
// memory only; Save() puts the whole store in the file by an atomic replace when something changed,
// and SaveInBackground() hands the same text to a writer thread (PrefsWriter) without waiting.
// A file that cannot be read or parsed is renamed aside (never overwritten), reported, and the store
// starts empty. Keys keep their type: reading a key as another type yields the caller's default.
#pragma once

#include "platform/prefs/PrefsValue.h"
#include "platform/prefs/PrefsWriter.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class PrefsStore {
public:
    /// The file name inside the data folder.
    static constexpr std::string_view FileName = "prefs.json";
    /// Files larger than this are treated as unreadable (set aside), so a damaged file cannot eat memory.
    static constexpr size_t MaxFileBytes = 16u << 20;

    /// An empty store that lives in memory only (Save does nothing).
    PrefsStore();
    /// A store backed by `folder`/prefs.json, loaded now. The folder is created at the first save.
    explicit PrefsStore(std::filesystem::path folder);
    /// Waits for the writer thread to finish what it was handed.
    ~PrefsStore();
    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;

    /// The int under `key`, or `def` when the key is absent or holds another type.
    [[nodiscard]] int GetInt(std::string_view key, int def = 0) const;
    /// The float under `key`, or `def` when the key is absent or holds another type.
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0.f) const;
    /// The string under `key`, or `def` when the key is absent or holds another type.
    [[nodiscard]] std::string GetString(std::string_view key, std::string def = "") const;
    /// True when the key holds a value of any type (also one the store cannot read).
    [[nodiscard]] bool HasKey(std::string_view key) const;

    /// Stores an int under `key` (replacing a value of any type). A key that is not UTF-8 is refused.
    void SetInt(std::string_view key, int value);
    /// Stores a float; a NaN or infinite value is refused with a warning and the old value kept.
    void SetFloat(std::string_view key, float value);
    /// Stores a string; text that is not UTF-8 is refused with a warning and the old value kept.
    void SetString(std::string_view key, std::string_view value);
    /// Removes the key, if present.
    void DeleteKey(std::string_view key);
    /// Removes every key, including those the store cannot read.
    void DeleteAll();

    /// Writes the store to its file now if it changed since the last successful save. Returns true
    /// when the file (if any) holds what memory holds. A failure is logged once and retried at the
    /// next save; the values stay in memory.
    bool Save();
    /// Hands the store's text to the writer thread when something changed, and returns at once; a
    /// write that failed in the background is logged (once) here and handed over again.
    void SaveInBackground();
    /// Waits until the writer thread has put everything handed to it in the file; false when that
    /// failed (the values stay in memory and count as unsaved).
    bool Flush();
    /// True when memory holds changes that the file does not (also while the writer still writes them).
    [[nodiscard]] bool IsDirty() const;
    /// How many states have been handed to the file so far (each save that had changes counts one).
    [[nodiscard]] uint64_t HandedStates() const { return _writer ? _writer->SubmittedSerial() : 0; }
    /// The number (as HandedStates counts) of the newest state known to be in the file; 0 for none.
    [[nodiscard]] uint64_t DurableState() const { return _writer ? _writer->DurableSerial() : 0; }
    /// The folder of the file, or empty for a memory-only store.
    [[nodiscard]] const std::optional<std::filesystem::path>& Folder() const { return _folder; }
    /// The path of the file (empty for a memory-only store).
    [[nodiscard]] std::filesystem::path FilePath() const;
    /// Where an unreadable file was set aside when this store was opened (empty when it was not).
    [[nodiscard]] const std::filesystem::path& SetAsidePath() const { return _setAside; }
    /// Every key with its value, as the file would hold them.
    [[nodiscard]] const PrefsValues& Values() const { return _values; }

private:
    void Load();
    void Put(std::string_view key, PrefsValue value, const char* operation);
    void MakeSpareEntries();
    void Submit();
    void Failed(const FileStatus& status);
    void Succeeded();

    std::optional<std::filesystem::path> _folder;
    PrefsValues _values;
    // Entries made with the store: a key first written during play (an upgrade bought for the
    // first time) takes one over, its key text overwritten in place, so that the write takes no
    // memory then. A game writes a dozen keys or so; later ones are made as they come.
    PrefsValues _spareEntries;
    static constexpr int SpareEntries = 24;
    static constexpr size_t SpareKeyRoom = 48;
    std::filesystem::path _setAside;
    bool _dirty = false;
    // Set when an unreadable file could not be set aside: it must then never be overwritten.
    bool _writeBlocked = false;
    bool _failureLogged = false;
    std::unique_ptr<PrefsWriter> _writer;  // made at the first save to the file
};

}  // namespace Platform
