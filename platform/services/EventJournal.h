// EventJournal: the file the analytics outlet and the publisher services write their events to.
// Each event is one JSON line {"time": ..., "kind": ..., "fields": {...}} appended to events.jsonl
// in the data folder. Lines gather in memory during the frame and are written and flushed at its
// end (and at shutdown), so a frame's events reach the disk together.
#pragma once

#include "platform/loop/EngineService.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

/// One named value of an event.
struct JournalField {
    std::string Name;
    std::variant<std::string, int64_t, double, bool> Value;
};

class EventJournal final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Storage; }
    /// The file name inside the data folder.
    static constexpr const char* FileName = "events.jsonl";

    EventJournal() = default;
    ~EventJournal() override;

    /// The live engine's journal, added when there is none yet.
    [[nodiscard]] static EventJournal& Current();

    /// Sends later events to `folder`/events.jsonl (the folder is made if needed). Until a folder
    /// is set, events go to the player's data folder (the folder of the open preference store);
    /// with neither, they are kept only until the end of their frame.
    void Open(const std::filesystem::path& folder);
    /// The file events go to, or empty when there is no folder yet.
    [[nodiscard]] std::filesystem::path File() const;

    /// Queues one event; `time` is the wall-clock time of the call in seconds since 1970 (UTC).
    void Append(std::string_view kind, std::vector<JournalField> fields = {});
    /// Events queued and not yet written.
    [[nodiscard]] size_t PendingCount() const { return _pending.size(); }
    /// Writes the queued events now; false when they could not be written (warned once per file).
    bool Flush();

    void EndFrame() override { Flush(); }
    void Shutdown() override { Flush(); }

private:
    bool WriteTo(const std::filesystem::path& file);
    void CloseFile();

    std::filesystem::path _file;  // set by Open; empty: follow the preference store's folder
    std::filesystem::path _handleFile;
    std::FILE* _handle = nullptr;
    std::vector<std::string> _pending;
    bool _warned = false;
};

}  // namespace Platform
