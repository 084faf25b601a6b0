/*
 * Hands out small blocks from per-size free lists and sends other sizes to the global heap.
 * Allocate pops the head of the list for the size's class, calling Refill when it is empty, and
 * Free pushes the block back. Both derive the class from the size alone, so Free must get the size
 * that Allocate got. One mutex guards all the lists.
 */
#include "platform/object/ComponentAllocator.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace Platform {
namespace {

constexpr std::size_t Granule = 16;
constexpr std::size_t MaxSlabSize = 1024;
constexpr std::size_t ClassCount = MaxSlabSize / Granule;
constexpr std::size_t ChunkBytes = 64 * 1024;

// Lives inside the free block itself, so the list needs no extra memory.
struct FreeBlock {
    FreeBlock* Next;
};

struct Slabs {
    std::mutex Lock;
    std::array<FreeBlock*, ClassCount> Free{};
    std::vector<std::unique_ptr<std::byte[]>> Chunks;

    // Called with Lock held and the class's list empty. Class 2 has 48-byte blocks, so a chunk
    // yields 65536 / 48 = 1365 of them, with 16 bytes left over.
    void Refill(std::size_t cls) {
        const std::size_t blockSize = (cls + 1) * Granule;
        auto chunk = std::make_unique<std::byte[]>(ChunkBytes);
        std::byte* base = chunk.get();
        const std::size_t count = ChunkBytes / blockSize;
        // Thread the blocks in address order so consecutive allocations are adjacent.
        for (std::size_t i = count; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(base + i * blockSize);
            b->Next = Free[cls];
            Free[cls] = b;
        }
        Chunks.push_back(std::move(chunk));
    }
};

Slabs& GetSlabs() {
    static Slabs* slabs = new Slabs();  // never destroyed: components may outlive static destructors
    return *slabs;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UseSlabs = false;  // let the sanitizer see every allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UseSlabs = false;
#else
constexpr bool UseSlabs = true;
#endif
#else
constexpr bool UseSlabs = true;
#endif

}  // namespace

void* ComponentAllocator::Allocate(std::size_t size) {
    if (!UseSlabs || size == 0 || size > MaxSlabSize) return ::operator new(size);
    // Sizes 1 to 16 give class 0, 17 to 32 class 1, and 1024 the last class, 63.
    const std::size_t cls = (size - 1) / Granule;
    Slabs& s = GetSlabs();
    std::lock_guard lock(s.Lock);
    if (!s.Free[cls]) s.Refill(cls);
    FreeBlock* b = s.Free[cls];
    s.Free[cls] = b->Next;
    return b;
}

void ComponentAllocator::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!UseSlabs || size == 0 || size > MaxSlabSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = (size - 1) / Granule;
    Slabs& s = GetSlabs();
    std::lock_guard lock(s.Lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->Next = s.Free[cls];
    s.Free[cls] = b;
}

}  // namespace Platform
