#include "platform/services/EventJournal.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsService.h"
#include "platform/prefs/PrefsStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <system_error>

namespace Platform {

EventJournal::~EventJournal() {
    // Other services may already be gone here: write only where this journal already writes.
    WriteTo(_file.empty() ? _handleFile : _file);
    CloseFile();
}

EventJournal& EventJournal::Current() {
    return Engine::Current().GetOrAddService<EventJournal>();
}

void EventJournal::Open(const std::filesystem::path& folder) {
    Flush();
    _file = folder / FileName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
}

std::filesystem::path EventJournal::File() const {
    if (!_file.empty()) return _file;
    // Looked up, never added: this runs inside the engine's walk over its services.
    if (auto* prefs = Engine::HasCurrent() ? Engine::Current().FindService<PrefsService>() : nullptr)
        if (const auto& folder = prefs->Store().Folder()) return *folder / FileName;
    return {};
}

void EventJournal::CloseFile() {
    if (_handle) std::fclose(_handle);
    _handle = nullptr;
}

void EventJournal::Append(std::string_view kind, std::vector<JournalField> fields) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::ordered_json line;
    line["time"] = double(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
    line["kind"] = std::string(kind);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (JournalField& f : fields) std::visit([&](auto& v) { values[f.Name] = std::move(v); }, f.Value);
    line["fields"] = std::move(values);
    // Invalid UTF-8 in a name is replaced rather than failing the event.
    _pending.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool EventJournal::Flush() {
    return _pending.empty() || WriteTo(File());
}

bool EventJournal::WriteTo(const std::filesystem::path& file) {
    if (_pending.empty()) return true;
    if (file.empty()) {
        _pending.clear();
        return true;
    }
    if (file != _handleFile) {
        CloseFile();
        _handleFile = file;
        _warned = false;
    }
    if (!_handle) {
        // A fresh data folder may not exist yet (the preference store makes it only when it saves).
        std::error_code ignored;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
        _handle = std::fopen(file.string().c_str(), "ab");
    }
    bool ok = _handle != nullptr;
    if (ok) {
        for (const std::string& line : _pending) {
            ok = std::fwrite(line.data(), 1, line.size(), _handle) == line.size() && std::fputc('\n', _handle) != EOF;
            if (!ok) break;
        }
        ok = ok && std::fflush(_handle) == 0;
    }
    _pending.clear();
    if (!ok) {
        if (!_warned) Log::Warning("EventJournal: cannot write {0}; events are dropped", file.string());
        _warned = true;
        CloseFile();
    }
    return ok;
}

}  // namespace Platform
