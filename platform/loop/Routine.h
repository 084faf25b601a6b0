// Routines: C++20 coroutines run by the engine's frame. A routine is started on a component
// (Component::StartRoutine), runs at once up to its first wait, and resumes when the wait is over:
//   co_await NextFrame{};          step 6 of the next frame
//   co_await EndOfFrame{};         step 9 of this frame (or the next, when already past it)
//   co_await WaitSeconds{1.5f};    game seconds (frozen at time scale 0)
//   co_await WaitRealSeconds{1};   real seconds
//   co_await WaitUntil{[&]{...}};  checked once per frame at step 6
//   co_await OtherRoutine();       runs another routine as part of this one
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace Platform {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

/// What a running routine (and the routines it awaits) is waiting for. Owned by the engine.
struct RoutineState {
    WaitKind Wait = WaitKind::None;
    double WakeAt = 0.0;
    int64_t WaitFrame = 0;
    std::function<bool()> Condition;
    std::coroutine_handle<> Current;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().Continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* State = nullptr;
        std::coroutine_handle<> Continuation;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
        // Coroutine frames come from the routine frame pool: a game starts routines every frame.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    /// Hands the coroutine over to the engine.
    Handle Release() { return std::exchange(_handle, {}); }

    /// Awaiting a routine runs it inside the awaiting one; its failure rethrows there.
    struct NestedAwaiter {
        Handle Child;
        bool await_ready() noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            Child.promise().State = parent.promise().State;
            Child.promise().Continuation = parent;
            return Child;
        }
        void await_resume() {
            if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
        }
    };
    NestedAwaiter operator co_await() & { return {_handle}; }
    NestedAwaiter operator co_await() && { return {_handle}; }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

namespace Detail {
int64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();

struct WaitBase {
    bool await_ready() noexcept { return false; }
    void await_resume() noexcept {}
};
inline void Park(Routine::Handle h, WaitKind kind) {
    RoutineState* s = h.promise().State;
    s->Wait = kind;
    s->WaitFrame = CurrentFrame();
    s->Current = h;
}
}  // namespace Detail

struct NextFrame : Detail::WaitBase {
    void await_suspend(Routine::Handle h) { Detail::Park(h, WaitKind::NextFrame); }
};

struct EndOfFrame : Detail::WaitBase {
    void await_suspend(Routine::Handle h) { Detail::Park(h, WaitKind::EndOfFrame); }
};

struct WaitSeconds : Detail::WaitBase {
    float Seconds = 0.f;
    explicit WaitSeconds(float seconds) : Seconds(seconds) {}
    void await_suspend(Routine::Handle h) {
        Detail::Park(h, WaitKind::GameSeconds);
        h.promise().State->WakeAt = Detail::CurrentGameTime() + Seconds;
    }
};

struct WaitRealSeconds : Detail::WaitBase {
    float Seconds = 0.f;
    explicit WaitRealSeconds(float seconds) : Seconds(seconds) {}
    void await_suspend(Routine::Handle h) {
        Detail::Park(h, WaitKind::RealSeconds);
        h.promise().State->WakeAt = Detail::CurrentRealTime() + Seconds;
    }
};

struct WaitUntil {
    std::function<bool()> Condition;
    explicit WaitUntil(std::function<bool()> condition) : Condition(std::move(condition)) {}
    bool await_ready() { return Condition && Condition(); }
    void await_suspend(Routine::Handle h) {
        Detail::Park(h, WaitKind::Until);
        h.promise().State->Condition = std::move(Condition);
    }
    void await_resume() noexcept {}
};

}  // namespace Platform
