// ZombiesContentCheck: content faults of the zombies that loading alone does not catch: a
// resistance of 0 or less (infinite roller damage, a car slow-down that is not a number).
#pragma once

#include "platform/content/ContentCheck.h"

namespace Crushline {

class ZombiesContentCheck {
public:
    /// Checks every ZombieData under content/settings/.
    static void Run(Platform::ContentCheck::Context& context);
};

}  // namespace Crushline
