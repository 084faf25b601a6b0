// LevelContentCheck: a level scene whose zombie container holds no zombie would show no progress
// and never open its stars by kills; the check reports it (the game reads its progress as 0).
#pragma once

#include "platform/content/ContentCheck.h"

namespace Crushline {

class LevelContentCheck {
public:
    /// Checks every built scene's Level components.
    static void Run(Platform::ContentCheck::Context& context);
};

}  // namespace Crushline
