// TweenTrack: the value a tween drives. It reads its start value when the tween begins and writes
// the value for an eased progress; `passes` is how many whole start-to-end spans are added first
// (incremental loops), so pass k runs from start + k*(end - start) to start + (k+1)*(end - start).
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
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

/// Holds one track in place, so that starting a tween takes no memory from the heap: a tween record
/// keeps its slot when it is reused. Not copyable; the track lives until Reset or the slot's end.
class TrackSlot {
public:
    /// Room for the largest track of the library (a value track of a colour with its two functions).
    static constexpr size_t Capacity = 128;

    TrackSlot() = default;
    TrackSlot(const TrackSlot&) = delete;
    TrackSlot& operator=(const TrackSlot&) = delete;
    ~TrackSlot() { Reset(); }

    /// Makes a track of type T in the slot, ending the one it held.
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        static_assert(std::is_base_of_v<TweenTrack, T>, "a tween track derives from TweenTrack");
        static_assert(sizeof(T) <= Capacity && alignof(T) <= alignof(std::max_align_t),
                      "the track does not fit in a tween record's slot");
        Reset();
        T* track = ::new (static_cast<void*>(_storage)) T(std::forward<Args>(args)...);
        _track = track;
        return *track;
    }
    /// Ends the track held, if any.
    void Reset() {
        if (_track) {
            _track->~TweenTrack();
            _track = nullptr;
        }
    }
    [[nodiscard]] TweenTrack* Get() const { return _track; }
    TweenTrack* operator->() const { return _track; }
    explicit operator bool() const { return _track != nullptr; }

private:
    alignas(std::max_align_t) std::byte _storage[Capacity];
    TweenTrack* _track = nullptr;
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
