// Slab allocation for components: components of similar size sit next to each other in memory,
// so the per-frame dispatch walks dense memory instead of objects scattered between scene objects.
// Memory of freed components is reused, never returned to the system. Thread-safe.
#pragma once

#include <cstddef>

namespace Platform {

class ComponentAllocator {
public:
    [[nodiscard]] static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace Platform
