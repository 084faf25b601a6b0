/*
 * Stores known faults in hash buckets and decides when their repeats reach the log. Report looks a
 * fault up with Find, then either has Remember log and store it or counts a repeat, which Flush
 * writes once a second has passed. Tick writes counts that no later Report came to flush, so both
 * must be given times from the same clock.
 */
#include "platform/loop/ErrorThrottle.h"

#include "platform/log/Log.h"

#include <functional>
#include <iterator>

namespace Platform {

namespace {

// Different faults may share a hash, so Find still compares all three parts.
uint64_t KeyHash(uint64_t objectKey, std::string_view hook, std::string_view message) {
    const uint64_t h = std::hash<std::string_view>()(hook) * 31u + std::hash<std::string_view>()(message);
    return objectKey * 0x9E3779B97F4A7C15ull ^ h;
}

}  // namespace

// The pointer is valid only until its bucket grows or is pruned.
ErrorThrottle::Entry* ErrorThrottle::Find(uint64_t objectKey, std::string_view hook, std::string_view message) {
    auto it = _entries.find(KeyHash(objectKey, hook, message));
    if (it == _entries.end()) return nullptr;
    for (Entry& e : it->second)
        if (e.Object == objectKey && e.Hook == hook && e.Message == message) return &e;
    return nullptr;
}

void ErrorThrottle::Remember(uint64_t objectKey, std::string_view hook, std::string_view message, double now,
                             std::string name) {
    // Write comes first because the name is moved into the entry below.
    Write(name, hook, message, 0, 0.0);
    _entries[KeyHash(objectKey, hook, message)].push_back(
        {objectKey, std::string(hook), std::string(message), std::move(name), now, 0});
}

void ErrorThrottle::Flush(Entry& e, double now) {
    if (e.Pending > 0) {
        Write(e.Name, e.Hook, e.Message, e.Pending, now - e.LastWritten);
        e.Pending = 0;
        // Undoes the increment Report made when Pending left zero.
        --_pendingEntries;
    }
    e.LastWritten = now;
}

void ErrorThrottle::Tick(double now) {
    // Faults quiet for half a minute are forgotten (their objects may be long gone), so a long run
    // keeps only the faults that still happen; one that comes back is logged in full again.
    if (now - _lastPrune >= 10.0) {
        _lastPrune = now;
        for (auto it = _entries.begin(); it != _entries.end();) {
            // Entries with unwritten repeats stay, which keeps _pendingEntries correct.
            std::erase_if(it->second, [now](const Entry& e) { return e.Pending == 0 && now - e.LastWritten >= 30.0; });
            it = it->second.empty() ? _entries.erase(it) : std::next(it);
        }
    }
    if (_pendingEntries == 0) return;  // nothing is walked while no fault repeats
    // Logged at 0 s, repeated at 0.2 and 0.5 s: a Tick at 1.0 s reports 2 more.
    for (auto& [hash, bucket] : _entries)
        for (Entry& e : bucket)
            if (e.Pending > 0 && now - e.LastWritten >= 1.0) Flush(e, now);
}

void ErrorThrottle::Write(const std::string& name, std::string_view hook, std::string_view message, int64_t repeats,
                          double seconds) {
    ++_linesWritten;
    if (repeats == 0)
        Log::Error("{}: {} failed: {}", name, hook, message);
    else
        Log::Error("{}: {} failed {} more times in the last {:.1f} s: {}", name, hook, repeats, seconds, message);
}

}  // namespace Platform
