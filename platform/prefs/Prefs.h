// Prefs: the game's preference store of 32-bit ints, floats and strings, kept across runs in
// prefs.json in the player's data folder. Writes change memory at once; the running engine hands the
// file's text to a writer thread at the end of every frame that changed something (an atomic replace
// that the frame does not wait for), and Save() and the shutdown wait until the file holds it all.
// Every call goes to the live engine's store: memory-only until Open names a folder.
// Types are kept per key: reading a key as another type returns the default, no conversion.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class PrefsStore;

class Prefs {
public:
    /// The int under `key`, or `def` when absent or of another type.
    [[nodiscard]] static int GetInt(std::string_view key, int def = 0);
    /// Stores a 32-bit int under `key`.
    static void SetInt(std::string_view key, int value);
    /// The float under `key`, or `def` when absent or of another type.
    [[nodiscard]] static float GetFloat(std::string_view key, float def = 0);
    /// Stores a 32-bit float under `key`; NaN and infinities are refused with a warning.
    static void SetFloat(std::string_view key, float value);
    /// The string under `key`, or `def` when absent or of another type.
    [[nodiscard]] static std::string GetString(std::string_view key, std::string def = "");
    /// Stores UTF-8 text under `key`; other bytes are refused with a warning.
    static void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of any type.
    [[nodiscard]] static bool HasKey(std::string_view key);
    /// Removes one key.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Writes the file now if something changed and waits until it holds every change (also those
    /// the writer thread still had); returns false when the write failed (logged).
    static bool Save();

    /// Makes `folder`/prefs.json the live engine's store (saving the previous one if it had a file).
    /// An unreadable file there is set aside and the store starts from defaults.
    static void Open(const std::filesystem::path& folder);
    /// Saves and returns the live engine to a memory-only store.
    static void Close();
    /// The folder of the open store, or empty when it is memory-only.
    [[nodiscard]] static std::optional<std::filesystem::path> Folder();
    /// The live engine's store itself.
    [[nodiscard]] static PrefsStore& Store();

    /// The player's data folder: $XDG_DATA_HOME/crushline, or ~/.local/share/crushline when that is
    /// unset, empty or relative. Throws when neither it nor the home folder can be found.
    [[nodiscard]] static std::filesystem::path DefaultFolder();
};

}  // namespace Platform
