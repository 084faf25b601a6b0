// TweenTrack: the value a tween drives. It reads its start value when the tween begins and writes
// the value for an eased progress; `passes` is how many whole start-to-end spans are added first
// (incremental loops), so pass k runs from start + k*(end - start) to start + (k+1)*(end - start).
#pragma once

#include <functional>
#include <utility>

namespace Platform {

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    /// Takes the start value from the animated thing (called once, when the tween begins).
    virtual void Capture() {}
    /// Writes the value for eased progress `e` (0..1, may overshoot) after `passes` whole spans.
    virtual void Apply(float e, int passes) = 0;
};

/// A value of type T read and written through functions; T needs +, - and * float.
template <class T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> get, std::function<void(T)> set, T end)
        : _get(std::move(get)), _set(std::move(set)), _start(end), _end(end) {}
    ValueTrack(T start, std::function<void(T)> set, T end) : _set(std::move(set)), _start(start), _end(end) {}

    void Capture() override {
        if (_get) _start = _get();
    }
    void Apply(float e, int passes) override {
        T span = _end + _start * -1.f;
        _set(_start + span * (static_cast<float>(passes) + e));
    }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _start;
    T _end;
};

}  // namespace Platform
