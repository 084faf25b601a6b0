// SystemLeakGuard: while it lives, LeakSanitizer ignores new allocations. For tests that drive the
// GL driver and SDL's video layer: they keep allocations past their unloading, which the leak
// checker then reports against no module. Our own objects are checked by every other test.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Testing {

class SystemLeakGuard {
public:
#if defined(__SANITIZE_ADDRESS__)
    SystemLeakGuard() {
        __lsan_disable();
    }
    ~SystemLeakGuard() {
        __lsan_enable();
    }
#else
    SystemLeakGuard() {}  // user-provided, so a guard held only for its scope is not an unused variable
    ~SystemLeakGuard() {}
#endif
    SystemLeakGuard(const SystemLeakGuard&) = delete;
    SystemLeakGuard& operator=(const SystemLeakGuard&) = delete;
};

}  // namespace Testing
