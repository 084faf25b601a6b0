// Time: the clocks of the running engine. Game time is scaled by the time scale, real time is not.
// Inside a physics step DeltaTime() is the fixed step length.
#pragma once

#include <cstdint>

namespace Platform {

class Time {
public:
    /// Seconds of game time since the last frame (or the step length inside a physics step).
    [[nodiscard]] static float DeltaTime();
    /// Real seconds since the last frame.
    [[nodiscard]] static float UnscaledDeltaTime();
    /// Length of one physics step in game seconds (default 0.02).
    [[nodiscard]] static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float TimeScale();
    /// 0 freezes game time; negative values are treated as 0.
    static void SetTimeScale(float scale);
    /// Game seconds since the engine started.
    [[nodiscard]] static double GameTime();
    /// Real seconds since the engine started.
    [[nodiscard]] static double RealTime();
    /// Frames completed so far (0 during the first frame).
    [[nodiscard]] static int64_t FrameCount();
    /// Frames per second asked of the window backend; -1 for no cap.
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// True while the engine runs a physics step.
    [[nodiscard]] static bool InPhysicsStep();
};

/// The values behind Time, owned by the engine.
struct Clock {
    float DeltaTime = 0.f;
    float UnscaledDeltaTime = 0.f;
    float FrameDeltaTime = 0.f;
    float FixedDeltaTime = 0.02f;
    float TimeScale = 1.f;
    double GameTime = 0.0;
    double RealTime = 0.0;
    double PhysicsAccumulator = 0.0;
    int64_t FrameCount = 0;
    int TargetFrameRate = -1;
    bool InPhysicsStep = false;
    /// True while RunFrame runs (waits begun between frames count as begun in the previous one).
    bool InFrame = false;
    /// At most this many physics steps run in one frame, so that a slow frame cannot spiral.
    int MaxPhysicsStepsPerFrame = 4;
    /// Longest frame the clocks accept, in seconds (longer frames are clamped).
    float MaxFrameDelta = 1.f / 3.f;
};

}  // namespace Platform
