// PoolsContentCheck: the content check of the pool groups (the PoolsContainer assets of the "Core"
// resource folder), run by --check-content so that a pool the boot would refuse is found first.
#pragma once

#include "platform/content/ContentCheck.h"

namespace Core {

class PoolsContentCheck {
public:
    PoolsContentCheck() = delete;
    /// Reports group names used twice, pools without a name or template, pool names used twice in
    /// a group and negative InitCounts, each as a problem of its container file.
    static void Run(Platform::ContentCheck::Context& context);
};

}  // namespace Core
