// LevelsTreeContentCheck: the content check of the level order, run by --check-content before any
// boot. Every LevelsTreeManager of the "Core" resource folder must name a level tree whose chain
// ends, whose force and loop groups hold levels, and whose levels are scenes of the build.
#pragma once

#include "platform/content/ContentCheck.h"

namespace Core::Levels {

class LevelsTreeContentCheck {
public:
    LevelsTreeContentCheck() = delete;
    /// Reports each fault as a problem of the file that holds it; quiet when the folder holds no
    /// LevelsTreeManager.
    static void Run(Platform::ContentCheck::Context& context);
};

}  // namespace Core::Levels
