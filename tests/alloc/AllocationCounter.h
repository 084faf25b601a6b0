// AllocationCounter: counts heap allocations made through operator new (every form) in the
// executable it is linked into, on every thread. The frame-allocation tests and the benchmarks use
// it to show that steady play allocates nothing.
//
// To find where counted allocations come from, set CRUSHLINE_ALLOC_STACKS=N: the call stacks of
// the allocations made while an AllocationScope is alive are gathered, and the N most frequent are
// written to standard error at exit (addresses as module+offset, for addr2line).
#pragma once

#include <cstdint>

namespace Testing {

/// Allocations made so far through operator new and operator new[] in this process.
[[nodiscard]] uint64_t AllocationCount();

/// Counts the allocations made between its construction and Count().
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    [[nodiscard]] uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

/// While it lives, tells the blocks allocated (on any thread) that are freed again before its end
/// (memory taken and given back: temporaries) from those still held (memory kept: a pool or a list
/// that grew to a size it never had). One at a time; it follows up to 65,536 blocks.
class ChurnScope {
public:
    ChurnScope();
    ~ChurnScope();
    ChurnScope(const ChurnScope&) = delete;
    ChurnScope& operator=(const ChurnScope&) = delete;
    /// While paused, new blocks are not followed and frees are not looked at (work that is not the
    /// one measured, such as a test's driver).
    void Pause();
    void Resume();
    /// Marks the blocks allocated from now on with `tag` (0..MaxTags-1, e.g. a frame's number), so
    /// that ReturnedOf tells which of them were given back.
    static constexpr int MaxTags = 4096;
    void SetTag(int tag);
    /// Blocks marked with `tag` that were freed again while the scope lived.
    [[nodiscard]] uint64_t ReturnedOf(int tag) const;
    /// Blocks allocated since its start and freed again since.
    [[nodiscard]] uint64_t Returned() const;
    /// Blocks allocated since its start and still held.
    [[nodiscard]] uint64_t Held() const;
    /// True when more blocks were held at once than it can follow (the figures are then too low).
    [[nodiscard]] bool Overflowed() const;
};

}  // namespace Testing
