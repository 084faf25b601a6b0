// The routine frame pool: coroutine frames are kept on free lists by size (in steps of 64 bytes, up
// to 2 KiB) when a routine ends and handed to the next routine of that size, so that starting a
// routine takes no memory from the heap once the game has run a while. Larger frames go to the
// heap. Under AddressSanitizer a kept frame is poisoned past its link to the next one (the link stays
// readable, so the leak check finds the kept frames), so a use after its routine ended is caught.
#include "platform/loop/Routine.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CRUSHLINE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CRUSHLINE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CRUSHLINE_POISON(p, n) ((void)(p), (void)(n))
#define CRUSHLINE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Platform {

namespace {

class FramePool {
public:
    static constexpr std::size_t Step = 64;
    static constexpr std::size_t Classes = 32;

    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= Classes) return ::operator new(size);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (FreeFrame* f = _free[c]) {
                _free[c] = f->Next;
                CRUSHLINE_UNPOISON(f + 1, (c + 1) * Step - sizeof(FreeFrame));
                return f;
            }
        }
        return ::operator new((c + 1) * Step);
    }

    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= Classes) {
            ::operator delete(frame);
            return;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        auto* f = static_cast<FreeFrame*>(frame);
        f->Next = _free[c];
        _free[c] = f;
        CRUSHLINE_POISON(f + 1, (c + 1) * Step - sizeof(FreeFrame));
    }

private:
    struct FreeFrame {
        FreeFrame* Next;
    };
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / Step; }

    std::mutex _mutex;
    std::array<FreeFrame*, Classes> _free{};
};

// Never destroyed: frames may end during the destruction of other statics. The kept frames stay
// reachable from it, so a leak check does not report them.
FramePool& Pool() {
    static FramePool* pool = new FramePool();
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Pool().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Pool().Give(frame, size);
}

}  // namespace Platform
