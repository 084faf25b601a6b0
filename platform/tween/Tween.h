// Tween: a handle to a running tween, delayed call or sequence. Handles are cheap values; one to a
// tween that has finished or been killed reads as inactive and its setters do nothing.
#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

#include <cstdint>
#include <functional>

namespace Platform {

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : _id(id) {}

    /// The easing curve (default Easing::Default). Set it before the tween begins.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the tween begins; its start value is read when the wait ends.
    Tween& SetDelay(float seconds);
    /// Number of passes (1 by default; -1 for ever) and how each pass starts.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on real (unscaled) time instead of game time; nested tweens follow their sequence.
    Tween& SetRealTime(bool realTime = true);
    /// Names the target that Tweens::Kill finds it by; the tween stops when the target's object dies.
    Tween& SetTarget(const TweenTarget& target);
    /// Called once when the last pass ends; a tween nested in a looping sequence calls it on each
    /// pass of the sequence. Killing does not call it.
    Tween& OnComplete(std::function<void()> callback);
    /// Called at the end of every pass.
    Tween& OnStepComplete(std::function<void()> callback);
    /// Called after every advance that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    Tween& Pause();
    Tween& Play();

    /// Stops the tween; with `complete` it first jumps to its end and completes.
    void Kill(bool complete = false);
    /// Jumps to the end of the last pass and completes.
    void Complete() { Kill(true); }

    /// True while the tween exists and has neither finished nor been killed.
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool IsPlaying() const;
    /// Length of one pass in seconds (for a sequence: its timeline).
    [[nodiscard]] float Duration() const;
    /// Seconds advanced so far, delay included.
    [[nodiscard]] float Elapsed() const;
    /// Passes completed so far.
    [[nodiscard]] int CompletedLoops() const;
    [[nodiscard]] uint64_t Id() const { return _id; }

protected:
    uint64_t _id = 0;
};

}  // namespace Platform
