// Timer: a countdown in game time (scaled by the time scale), driven by the frame dispatcher's
// per-frame event, with progress and completion callbacks that accumulate and are never removed.
// A completion callback may start the timer again. The timer unsubscribes itself when destroyed.
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Ref.h"

#include <functional>

namespace Core {

class MonoUpdator;

class Timer {
public:
    /// A stopped timer with Time = 0.
    Timer();
    /// Constructs and at once calls StartTimer(time). Throws when no MonoUpdator exists.
    explicit Timer(float time);
    /// Stops the timer, so the dispatcher never calls a destroyed timer.
    ~Timer();
    // The dispatcher holds the timer's address while it runs.
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Seconds of game time left; the progress callbacks may change it.
    float Time = 0.f;

    /// Adds a completion callback (called each time the countdown reaches zero); returns this timer.
    Timer& OnComplete(std::function<void()> callback);
    /// Adds a progress callback, called every frame with the seconds left (the last may be below 0).
    Timer& OnUpdate(std::function<void(float)> callback);

    /// Sets Time and runs the countdown; a running timer only gets the new time. Throws (after
    /// setting Time) when no MonoUpdator exists.
    void StartTimer(float time);
    /// Stops the countdown without calling any callback; Time keeps its value.
    void StopTimer();
    /// True while the countdown runs.
    [[nodiscard]] bool IsStarted() const { return _isStarted; }

    /// The per-frame step the dispatcher calls: counts down, reports progress, completes at zero.
    void Update();

private:
    Platform::Event<> _onComplete;
    Platform::Event<float> _onUpdate;
    bool _isStarted = false;
    // The dispatcher the timer is subscribed to (it may be gone when its engine is).
    Platform::Ref<MonoUpdator> _dispatcher;
};

}  // namespace Core
