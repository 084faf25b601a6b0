#include "core/runtime/timers/Timer.h"

#include "core/runtime/timers/MonoUpdator.h"
#include "platform/loop/Time.h"

#include <stdexcept>

namespace Core {

Timer::Timer() = default;

Timer::Timer(float time) {
    StartTimer(time);
}

Timer::~Timer() {
    StopTimer();
}

Timer& Timer::OnComplete(std::function<void()> callback) {
    _onComplete.Subscribe(std::move(callback));
    return *this;
}

Timer& Timer::OnUpdate(std::function<void(float)> callback) {
    _onUpdate.Subscribe(std::move(callback));
    return *this;
}

void Timer::StartTimer(float time) {
    Time = time;
    if (_isStarted && _dispatcher) return;  // running: only the time changes
    MonoUpdator* dispatcher = MonoUpdator::Instance();
    if (!dispatcher)
        throw std::logic_error(
            "Timer: no MonoUpdator exists to drive it (switch InitializeSettingsManager.MonoUpdator on)");
    dispatcher->SubscribeOnUpdate(this, &Timer::Update);
    _dispatcher = dispatcher;
    _isStarted = true;
}

void Timer::StopTimer() {
    if (_isStarted)
        if (MonoUpdator* dispatcher = _dispatcher.Get()) dispatcher->UnsubscribeOnUpdate(this, &Timer::Update);
    _dispatcher = nullptr;
    _isStarted = false;
}

void Timer::Update() {
    // Another subscriber may have stopped this timer earlier in the same raise.
    if (!_isStarted) return;
    Time -= Platform::Time::DeltaTime();
    _onUpdate.Raise(Time);
    // A progress callback may have stopped the timer (then it does not complete) or changed Time.
    if (!_isStarted || !(Time <= 0.f)) return;
    StopTimer();
    _onComplete.Raise();
}

}  // namespace Core
