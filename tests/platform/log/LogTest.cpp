// Log lines that go nowhere are not formatted; lines that a capture takes are, at every level.
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

// The tests log a Counted value and read this counter to learn whether the line was really
// formatted, which the log's output alone could not show. The fixture resets the counter and
// restores the level afterwards, since both are shared by the whole process.
int g_formats = 0;

// Counts how often a line holding it is formatted.
struct Counted {};

}  // namespace

// Inheriting the string_view formatter supplies parse, so only format is written here. It must be
// const, which is why the count is kept in a global.
template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
    auto format(const Counted&, fmt::format_context& ctx) const {
        ++g_formats;
        return fmt::formatter<std::string_view>::format("counted", ctx);
    }
};

namespace {

using Platform::LogLevel;

class LogTest : public ::testing::Test {
protected:
    LogTest() : _level(Platform::Log::GetLevel()) { g_formats = 0; }
    ~LogTest() override { Platform::Log::SetLevel(_level); }

private:
    LogLevel _level;
};

TEST_F(LogTest, LinesBelowTheThresholdAreNotFormattedWithoutACapture) {
    Platform::Log::SetLevel(LogLevel::Warning);
    Platform::Log::Debug("a {}", Counted{});
    Platform::Log::Info("a {}", Counted{});
    EXPECT_EQ(g_formats, 0);
    EXPECT_FALSE(Platform::Log::IsWritten(LogLevel::Info));
    EXPECT_TRUE(Platform::Log::IsWritten(LogLevel::Error));

    Platform::Log::SetLevel(LogLevel::Off);
    Platform::Log::Error("a {}", Counted{});
    EXPECT_EQ(g_formats, 0) << "nothing is written when logging is off";
}

TEST_F(LogTest, ACaptureSeesEveryLevelWhateverTheThreshold) {
    Platform::Log::SetLevel(LogLevel::Off);
    {
        // The block's end removes the capture, and the last check relies on that.
        Platform::LogCapture capture;
        Platform::Log::Debug("seen {}", Counted{});
        EXPECT_EQ(g_formats, 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Debug, "seen counted"));
    }
    Platform::Log::Debug("unseen {}", Counted{});
    EXPECT_EQ(g_formats, 1) << "once the capture is gone the line goes nowhere again";
}

}  // namespace
