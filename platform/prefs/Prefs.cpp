/*
 * Forwards static calls to the preference service of the current engine and keeps no state of its
 * own. Value access and Save go to the service's store, while Open and Close go to the service,
 * which swaps the store. DefaultFolder needs no engine and only works out a path.
 */
#include "platform/prefs/Prefs.h"

#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsService.h"
#include "platform/prefs/PrefsStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace Platform {
namespace {

PrefsService& Service() {
    // Looked up on every call and created on first use, so a change of engine also changes the
    // store.
    return Engine::Current().GetOrAddService<PrefsService>();
}

}  // namespace

PrefsStore& Prefs::Store() {
    // The reference ends with the next Open or Close, since both replace the store object.
    return Service().Store();
}

int Prefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string def) {
    return Store().GetString(key, std::move(def));
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Save() {
    return Store().Save();
}

void Prefs::Open(const std::filesystem::path& folder) {
    Service().Open(folder);
}
void Prefs::Close() {
    Service().Close();
}
std::optional<std::filesystem::path> Prefs::Folder() {
    return Store().Folder();
}

std::filesystem::path Prefs::DefaultFolder() {
    // The base directory spec asks to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "crushline";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without a usable HOME the user database is asked; it may have no entry for this user,
        // hence the null check.
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !*home)
        throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
    // HOME=/home/player gives /home/player/.local/share/crushline.
    return std::filesystem::path(home) / ".local" / "share" / "crushline";
}

}  // namespace Platform
