// SideBySide: times the two sides of a comparison (the engine and a reference doing the same work)
// round by round in one run, interleaved, so that machine load falls on both alike.
#pragma once

#include <chrono>
#include <cstdint>

namespace Bench {

class SideBySide {
public:
    /// Runs one round: the engine side, then the reference side, each timed.
    template <class Engine, class Reference>
    void Round(Engine&& engineSide, Reference&& referenceSide) {
        auto t0 = Steady::now();
        engineSide();
        auto t1 = Steady::now();
        referenceSide();
        auto t2 = Steady::now();
        _engine += t1 - t0;
        _reference += t2 - t1;
        ++_rounds;
    }

    [[nodiscard]] int64_t Rounds() const { return _rounds; }
    /// Mean milliseconds per round of each side.
    [[nodiscard]] double EngineMs() const { return MeanMs(_engine); }
    [[nodiscard]] double ReferenceMs() const { return MeanMs(_reference); }
    /// Engine time over reference time.
    [[nodiscard]] double Ratio() const { return EngineMs() / ReferenceMs(); }

private:
    using Steady = std::chrono::steady_clock;
    [[nodiscard]] double MeanMs(Steady::duration total) const {
        return _rounds ? std::chrono::duration<double, std::milli>(total).count() / double(_rounds) : 0.0;
    }

    Steady::duration _engine{};
    Steady::duration _reference{};
    int64_t _rounds = 0;
};

}  // namespace Bench
