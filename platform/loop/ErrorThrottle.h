// ErrorThrottle: keeps a fault that repeats every frame from flooding the log. The first
// occurrence of each (object, hook, message) is logged at once; repeats are counted and reported
// as one line at most once a second while they go on, and once more after they stop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class ErrorThrottle {
public:
    /// Reports one failure. `objectKey` identifies the failing object cheaply (a handle's bits);
    /// `describe` gives its readable name and is only called when a line is written.
    template <class Describe>
    void Report(uint64_t objectKey, std::string_view hook, std::string_view message, double now, Describe&& describe) {
        Entry* e = Find(objectKey, hook, message);
        if (!e) {
            Remember(objectKey, hook, message, now, describe());
            return;
        }
        if (e->Pending++ == 0) ++_pendingEntries;
        if (now - e->LastWritten >= 1.0) Flush(*e, now);
    }
    /// Writes the counts of repeats that have waited a second or more (the engine calls it every frame).
    void Tick(double now);
    /// Lines written so far (first occurrences and counts), for tests and diagnostics.
    [[nodiscard]] int64_t LinesWritten() const { return _linesWritten; }

private:
    struct Entry {
        uint64_t Object = 0;
        std::string Hook;
        std::string Message;
        std::string Name;  // readable name of the object, as when the fault first came
        double LastWritten = 0.0;
        int64_t Pending = 0;
    };
    Entry* Find(uint64_t objectKey, std::string_view hook, std::string_view message);
    void Remember(uint64_t objectKey, std::string_view hook, std::string_view message, double now, std::string name);
    void Flush(Entry& e, double now);
    void Write(const std::string& name, std::string_view hook, std::string_view message, int64_t repeats,
               double seconds);

    // Entries by a hash of their key; each bucket holds the few entries whose hashes collide.
    std::unordered_map<uint64_t, std::vector<Entry>> _entries;
    size_t _pendingEntries = 0;  // entries with repeats not yet written
    double _lastPrune = 0.0;
    int64_t _linesWritten = 0;
};

}  // namespace Platform
