// BoostersContentCheck: booster faults that loading alone does not catch: a booster without data,
// a kind whose data is of another kind (a magnet with TNT data would fail only when taken), and a
// booster the vehicle cannot meet (not tagged "Interactable", no trigger volume).
#pragma once

#include "platform/content/ContentCheck.h"

namespace Crushline {

class BoostersContentCheck {
public:
    /// Checks every template under templates/Boosters/ and every booster placed in a scene.
    static void Run(Platform::ContentCheck::Context& context);
};

}  // namespace Crushline
