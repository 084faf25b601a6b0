// The window run's frame work line: its figures, the frames it leaves out, and that it is written
// exactly once however the run ends.
#include "app/FrameWorkLog.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

using Crushline::App::FrameWork;
using Crushline::App::FrameWorkLog;
using ::testing::HasSubstr;

TEST(FrameWorkLogTest, FiguresLeaveOutTheFirstFramesAndRankPercentilesByNearestRank) {
    std::ostringstream out;
    FrameWorkLog log(out, 5);
    for (int i = 0; i < 5; ++i) log.Add({1000.f, 0, 0});  // boot frames: left out
    // 100 frames of 1..100 ms shuffled, a tenth of each drawing and a fifth presenting.
    for (int i = 0; i < 100; ++i) {
        const auto ms = static_cast<float>((i * 37) % 100 + 1);
        log.Add({ms, ms / 10, ms / 5});
    }
    const std::string line = log.Summary();
    for (const char* part :
         {"over 100 frames after the first 5", "mean 50.50 ms", "median 50.00 ms", "95th percentile 95.00 ms",
          "99th percentile 99.00 ms", "worst 100.00 ms", "drawing 5.05 ms and presenting 10.10 ms"})
        EXPECT_THAT(line, HasSubstr(part));
}

TEST(FrameWorkLogTest, ARunTooShortToMeasureSaysSo) {
    std::ostringstream out;
    {
        FrameWorkLog log(out, 60);
        for (int i = 0; i < 60; ++i) log.Add({16.f, 1, 1});
    }
    EXPECT_THAT(out.str(), HasSubstr("60 frames, none after the first 60"));
}

TEST(FrameWorkLogTest, TheLineIsWrittenOnceWhetherReportedDestroyedOrUnwoundByAnError) {
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    std::ostringstream reported;
    {
        FrameWorkLog log(reported, 0);
        log.Add({10.f, 1, 2});
        log.Report();
        log.Report();
    }
    EXPECT_EQ(lines(reported.str()), 1);
    std::ostringstream thrown;
    try {
        FrameWorkLog log(thrown, 0);
        log.Add({12.f, 1, 2});
        throw std::runtime_error("a frame failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(lines(thrown.str()), 1);
    EXPECT_THAT(thrown.str(), HasSubstr("mean 12.00 ms"));
}

}  // namespace
