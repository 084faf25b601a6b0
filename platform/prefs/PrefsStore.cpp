/*
 * Holds the preference values in memory and moves them to and from the file. The constructor loads
 * the file or sets a damaged one aside; setters go through Put, which raises _dirty on a real
 * change. Submit serializes everything for a PrefsWriter and lowers _dirty, and Failed raises it
 * again so that a later save retries. SaveInBackground submits without waiting, while Save and
 * Flush wait for the writer. _writeBlocked keeps both kinds of save away from a damaged file that
 * could not be moved.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PrefsFormat.h"

#include <cmath>
#include <ctime>
#include <system_error>

namespace Platform {
namespace {

// Resolves to one second, so two calls within a second can return the same text; AsideName adds a
// number in that case.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A name beside the file that nothing else uses: prefs.json.unreadable-<UTC time>[-n].
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    std::filesystem::path candidate = base;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    // Candidates run from the plain name to "-1", "-2" and so on.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Returns null both for an absent key and for a value of another type, which is how the getters
// fall back to their default. The pointer refers into the map, so it must not be kept across
// changes.
template <class T>
const T* Find(const PrefsValues& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PrefsStore::PrefsStore() {
    MakeSpareEntries();
}

PrefsStore::PrefsStore(std::filesystem::path folder) : _folder(std::move(folder)) {
    // Load dereferences _folder, so the folder must already be set.
    Load();
    MakeSpareEntries();
}

// Prepares map nodes whose keys already have room, so that Put can add a key without allocating a
// node or key text. The numbered names only keep the spare keys distinct. DeleteKey does not
// return nodes here, so once the spares are used up Put allocates normally.
void PrefsStore::MakeSpareEntries() {
    for (int i = 0; i < SpareEntries; ++i) {
        std::string key;
        key.reserve(SpareKeyRoom);
        key.append("spare.").append(std::to_string(i));
        _spareEntries.emplace(std::move(key), PrefsValue{0});
    }
}

PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

std::filesystem::path PrefsStore::FilePath() const {
    return _folder ? *_folder / std::string(FileName) : std::filesystem::path();
}

void PrefsStore::Load() {
    const std::filesystem::path file = FilePath();
    // Runs before this store has a writer, so none of its own saves can be using a temporary file.
    if (int removed = AtomicFile::RemoveLeftovers(file); removed > 0)
        Log::Debug("Prefs: removed {} temporary file(s) of an interrupted save in {}", removed, _folder->string());
    std::string text;
    FileStatus read = AtomicFile::Read(file, text, MaxFileBytes);
    // No file yet is a normal first run: the store starts empty, with nothing to save.
    if (read.Result == FileStatus::Kind::Missing) return;
    std::string reason = read.Error;
    if (read.Ok()) {
        PrefsParseResult parsed = PrefsFormat::Parse(text);
        if (parsed.Values) {
            // _dirty stays as it was, because the values now match the file.
            _values = std::move(*parsed.Values);
            return;
        }
        reason = parsed.Error;
    }
    // Unreadable: keep the damaged file under a new name before anything can overwrite it.
    const std::filesystem::path aside = AsideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        // Both Save and SaveInBackground check this before submitting, so the damaged file is not
        // overwritten.
        _writeBlocked = true;
        Log::Error(
            "Prefs: {} cannot be read ({}) and cannot be set aside as {} ({}); it is left untouched, "
            "the game starts from defaults and changes are kept in memory only",
            file.string(), reason, aside.string(), ec.message());
        return;
    }
    _setAside = aside;
    Log::Warning("Prefs: {} cannot be read ({}); it was set aside as {} and the game starts from defaults",
                 file.string(), reason, aside.string());
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    const int32_t* v = Find<int32_t>(_values, key);
    return v ? *v : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const float* v = Find<float>(_values, key);
    return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
    const std::string* v = Find<std::string>(_values, key);
    return v ? *v : std::move(def);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PrefsStore::Put(std::string_view key, PrefsValue value, const char* operation) {
    if (!PrefsFormat::IsValidUtf8(key)) {
        Log::Warning("Prefs::{}: the key is not UTF-8 text; nothing was stored", operation);
        return;
    }
    auto it = _values.find(key);
    if (it == _values.end()) {
        // A longer key would outgrow the reserved room, so it takes the ordinary path and leaves
        // the spare for a shorter one.
        if (!_spareEntries.empty() && key.size() <= SpareKeyRoom) {
            // A key can be changed only while its node is outside the map, so the node is
            // extracted, renamed and then inserted.
            auto entry = _spareEntries.extract(_spareEntries.begin());
            entry.key().assign(key);
            entry.mapped() = std::move(value);
            _values.insert(std::move(entry));
        } else {
            _values.emplace(std::string(key), std::move(value));
        }
        _dirty = true;
    } else if (it->second != value) {
        // Setting int 5 over int 5 does not get here and causes no save; float 5 over int 5 does,
        // because the types differ.
        it->second = std::move(value);
        _dirty = true;
    }
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Put(key, static_cast<int32_t>(value), "SetInt");
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    // The file format needs finite numbers. A NaN also never equals itself, so storing one would
    // mark the store dirty at every set.
    if (!std::isfinite(value)) {
        Log::Warning("Prefs::SetFloat: {} is not a finite number (key \"{}\"); the old value is kept", value, key);
        return;
    }
    Put(key, value, "SetFloat");
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!PrefsFormat::IsValidUtf8(value)) {
        Log::Warning("Prefs::SetString: the value for key \"{}\" is not UTF-8 text; the old value is kept", key);
        return;
    }
    Put(key, std::string(value), "SetString");
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void PrefsStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

bool PrefsStore::IsDirty() const {
    // Submitted text counts as unsaved until the writer has made it durable, for example with
    // serial 3 submitted and 2 durable.
    return _dirty || (_writer && _writer->DurableSerial() != _writer->SubmittedSerial());
}

void PrefsStore::Submit() {
    if (!_writer) _writer = std::make_unique<PrefsWriter>(FilePath());
    // The text is a full snapshot, so later changes to _values do not affect a write in progress.
    _writer->Submit(PrefsFormat::Serialize(_values));
    _dirty = false;
}

// Logs only the first failure of a run, so a disk that stays full does not add an error at every
// retry; Succeeded ends the run.
void PrefsStore::Failed(const FileStatus& status) {
    if (!_failureLogged)
        Log::Error("Prefs: saving {} failed ({}); the values stay in memory and the next save retries",
                   FilePath().string(), status.Error);
    _failureLogged = true;
    _dirty = true;
}

void PrefsStore::Succeeded() {
    if (_failureLogged) Log::Info("Prefs: saved {} again", FilePath().string());
    _failureLogged = false;
}

bool PrefsStore::Save() {
    if (!_folder) {
        _dirty = false;
        return true;
    }
    // With writes blocked, this succeeds only if nothing has changed.
    if (_writeBlocked) return !_dirty;
    // A write that failed in the background leaves its values unsaved: this save retries them.
    if (_writer)
        if (FileStatus last = _writer->Flush(); !last.Ok()) Failed(last);
    // Flush has already waited for earlier submissions, so a clean store has nothing left to
    // write.
    if (!_dirty) return true;
    Submit();
    if (FileStatus status = _writer->Flush(); !status.Ok()) {
        Failed(status);
        return false;
    }
    Succeeded();
    return true;
}

void PrefsStore::SaveInBackground() {
    if (!_folder) {
        _dirty = false;
        return;
    }
    if (_writeBlocked) return;
    if (_writer) {
        // A reported failure sets _dirty again, so the Submit below retries in this same call with
        // the current values.
        if (std::optional<FileStatus> failure = _writer->TakeFailure())
            Failed(*failure);
        else if (_failureLogged && _writer->DurableSerial() == _writer->SubmittedSerial())
            Succeeded();
    }
    if (_dirty) Submit();
}

// Waits for text already submitted but, unlike Save, does not submit newer changes; those stay
// dirty.
bool PrefsStore::Flush() {
    if (!_writer) return true;
    if (FileStatus status = _writer->Flush(); !status.Ok()) {
        Failed(status);
        return false;
    }
    if (!_dirty) Succeeded();
    return true;
}

}  // namespace Platform
