/*
 * Collects the timings of a run's frames and reduces them to one line of statistics. Add keeps the
 * frames after the warm-up, Summary computes from them without changing them, and Report prints
 * behind a flag that the destructor's own call also obeys. The stream is held by reference, so it
 * must outlive the log.
 */
#include "app/FrameWorkLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Crushline::App {
namespace {

constexpr size_t MaxFrames = 200000;

// The nearest-rank percentile of sorted values (p in 0..1).
float Percentile(const std::vector<float>& sorted, double p) {
    // The rank counts from 1: for 10 values, p = 0.5 gives rank 5, index 4. The list must not be
    // empty, or the clamp's bounds cross.
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameWorkLog::FrameWorkLog(std::ostream& out, size_t skipFrames) : _out(out), _skip(skipFrames) {
    _frames.reserve(4096);
}

FrameWorkLog::~FrameWorkLog() {
    Report();
}

void FrameWorkLog::Add(const FrameWork& frame) {
    // Skipped and capped frames still raise _seen; with a skip of 60, the 61st frame is the first
    // one kept.
    if (_seen++ < _skip || _frames.size() >= MaxFrames) return;
    _frames.push_back(frame);
}

std::string FrameWorkLog::Summary() const {
    if (_frames.empty()) return fmt::format("frame work: {} frames, none after the first {} to measure", _seen, _skip);
    std::vector<float> total;
    total.reserve(_frames.size());
    double sum = 0, draw = 0, present = 0;
    for (const FrameWork& f : _frames) {
        total.push_back(f.Total);
        sum += f.Total;
        draw += f.Draw;
        present += f.Present;
    }
    std::sort(total.begin(), total.end());
    const auto n = static_cast<double>(_frames.size());
    return fmt::format(
        "frame work over {} frames after the first {}: mean {:.2f} ms, median {:.2f} ms, 95th percentile {:.2f} ms, "
        "99th percentile {:.2f} ms, worst {:.2f} ms; drawing {:.2f} ms and presenting {:.2f} ms of the mean",
        _frames.size(), _skip, sum / n, Percentile(total, 0.5), Percentile(total, 0.95), Percentile(total, 0.99),
        total.back(), draw / n, present / n);
}

void FrameWorkLog::Report() {
    if (_reported) return;
    _reported = true;
    _out << Summary() << std::endl;
}

}  // namespace Crushline::App
