// Logging with levels. Lines go to standard error (and to every live LogCapture, which tests use
// to read what was logged). Messages use fmt's "{0}" placeholders.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error, Off };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

namespace Log {

/// Writes one line at the given level, if the level is at or above the threshold.
void Write(LogLevel level, std::string_view message);
/// True when a line at this level would go anywhere (standard error or a live capture); the
/// formatting helpers below build no text otherwise.
[[nodiscard]] bool IsWritten(LogLevel level);
/// The lowest level written to standard error (default Info). Captures see every level.
void SetLevel(LogLevel level);
[[nodiscard]] LogLevel GetLevel();
/// Parses "debug", "info", "warning", "error" or "off"; Info for anything else.
[[nodiscard]] LogLevel ParseLevel(std::string_view name);

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... args) {
    if (IsWritten(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... args) {
    if (IsWritten(LogLevel::Info)) Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... args) {
    if (IsWritten(LogLevel::Warning)) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... args) {
    if (IsWritten(LogLevel::Error)) Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
}

}  // namespace Log

/// Records every line logged while it lives (all levels), for tests. Not thread-safe: log from the
/// main thread while a capture is alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& Lines() const { return _lines; }
    /// True when some line at the given level (any level when omitted) contains the text.
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
    /// How many lines contain the text.
    [[nodiscard]] int Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> _lines;
};

}  // namespace Platform
