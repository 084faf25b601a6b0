// SpscRing: a fixed-capacity queue between exactly one producer thread and one consumer thread,
// without locks or allocation after construction. The audio service uses it to hand voice commands
// from the main thread to the audio callback.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace Platform {

template <class T>
class SpscRing {
public:
    /// Holds up to `capacity` items (rounded up to a power of two).
    explicit SpscRing(size_t capacity) {
        size_t n = 1;
        while (n < capacity) n <<= 1;
        _mask = n - 1;
        _items = std::make_unique<T[]>(n);
    }

    /// Producer side: appends the item; false (and nothing queued) when the ring is full.
    bool Push(const T& item) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head - _tail.load(std::memory_order_acquire) > _mask) return false;
        _items[head & _mask] = item;
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    /// Consumer side: takes the oldest item into `out`; false when empty.
    bool Pop(T& out) {
        const size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail == _head.load(std::memory_order_acquire)) return false;
        out = _items[tail & _mask];
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    [[nodiscard]] size_t Capacity() const { return _mask + 1; }

private:
    std::unique_ptr<T[]> _items;
    size_t _mask = 0;
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

}  // namespace Platform
