// AllocationCounter: counts heap allocations made through operator new (every form) in the
// executable it is linked into, on every thread. The frame-allocation tests and the benchmarks use
// it to show that steady play allocates nothing.
#pragma once

#include <cstdint>

namespace Testing {

/// Allocations made so far through operator new and operator new[] in this process.
[[nodiscard]] uint64_t AllocationCount();

/// Counts the allocations made between its construction and Count().
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    [[nodiscard]] uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

}  // namespace Testing
