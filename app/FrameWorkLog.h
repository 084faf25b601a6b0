// FrameWorkLog: the work of a window run's frames (simulation, drawing, presenting; not the cap's
// sleep), summed up in one line when the run ends, however it ends: the window closed, --frames
// reached, a quit, a restart, a signal or an error thrown out of a frame.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace Crushline::App {

/// The work of one frame in milliseconds.
struct FrameWork {
    /// The whole frame: simulation, drawing and presenting.
    float Total = 0;
    /// Gathering the drawn frame and issuing its graphics calls (part of Total).
    float Draw = 0;
    /// Handing the picture to the display (part of Total); a software renderer rasterises here.
    float Present = 0;
};

class FrameWorkLog {
public:
    /// Writes its line to `out` at Report (or at destruction); the first `skipFrames` frames (boot,
    /// first loads) are left out of the figures.
    explicit FrameWorkLog(std::ostream& out, size_t skipFrames = 60);
    ~FrameWorkLog();
    FrameWorkLog(const FrameWorkLog&) = delete;
    FrameWorkLog& operator=(const FrameWorkLog&) = delete;

    /// Adds a frame (kept up to a cap, so a run of days does not grow without bound).
    void Add(const FrameWork& frame);
    /// The summary line: frames counted, mean, median, 95th and 99th percentile and worst of the
    /// frame work, and the mean drawing and presenting parts, in milliseconds.
    [[nodiscard]] std::string Summary() const;
    /// Writes the summary once; later calls (and the destructor) write nothing.
    void Report();

private:
    std::ostream& _out;
    size_t _skip;
    size_t _seen = 0;
    std::vector<FrameWork> _frames;
    bool _reported = false;
};

}  // namespace Crushline::App
