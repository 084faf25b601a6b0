/*
 * Sends log lines to a coloured standard error logger and to the live captures. The formatting
 * helpers ask IsWritten first, which reads two atomics without locking, and Write then takes one
 * mutex for the capture list and the output. Captures add and remove themselves under that same
 * mutex.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Platform {
namespace {

// A local static is built on first use, so logging works even during the static initialisation of
// other files. Hold WriteMutex while using the list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

std::atomic<LogLevel>& Threshold() {
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}

// Live captures, readable without the lock so that a line nobody takes is not formatted.
std::atomic<int> g_liveCaptures{0};

// The logger is created and registered under its name once, on the first line that passes the
// threshold.
spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("crushline");
        l->set_pattern("[%l] %v");
        // The logger itself lets every level through, which leaves Threshold as the only filter.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

std::mutex& WriteMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

namespace Log {

// Captures get the line before the threshold test, so a Debug line reaches them even at the
// default Info level.
void Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(WriteMutex());
    for (LogCapture* c : Captures()) c->_lines.push_back({level, std::string(message)});
    // Off is the highest value, so without the second test a line at level Off would pass every
    // threshold. The message is passed as an argument so that braces in it are not read as
    // placeholders.
    if (level >= Threshold().load(std::memory_order_relaxed) && level != LogLevel::Off)
        Logger().log(ToSpd(level), "{}", message);
}

bool IsWritten(LogLevel level) {
    return (level >= Threshold().load(std::memory_order_relaxed) && level != LogLevel::Off) ||
           g_liveCaptures.load(std::memory_order_relaxed) > 0;
}

void SetLevel(LogLevel level) {
    Threshold().store(level, std::memory_order_relaxed);
}
LogLevel GetLevel() {
    return Threshold().load(std::memory_order_relaxed);
}

// Names match in lower case only: "Debug" gives Info.
LogLevel ParseLevel(std::string_view name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "warning" || name == "warn") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    if (name == "off") return LogLevel::Off;
    return LogLevel::Info;
}

}  // namespace Log

LogCapture::LogCapture() {
    std::lock_guard lock(WriteMutex());
    Captures().push_back(this);
    g_liveCaptures.fetch_add(1, std::memory_order_relaxed);
}

// Taking the lock waits for a Write in progress, so no later Write finds a pointer to this
// destroyed capture.
LogCapture::~LogCapture() {
    std::lock_guard lock(WriteMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    g_liveCaptures.fetch_sub(1, std::memory_order_relaxed);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.Level == level && l.Text.find(text) != std::string::npos; });
}

// Counts lines, not occurrences: a line holding the text twice adds one. An empty text matches
// every line.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                          [&](const LogLine& l) { return l.Text.find(text) != std::string::npos; }));
}

}  // namespace Platform
