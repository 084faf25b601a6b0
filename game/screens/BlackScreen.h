// BlackScreen: the full-screen black fade that hides a level change. It is a plain fading page;
// the world shows it with a completion action and hides it when the next level is in.
#pragma once

#include "core/ui/FadePage.h"

namespace Crushline {

class BlackScreen : public Core::UI::FadePage {
public:
    static void Reflect(Platform::TypeBuilder& b) { FadePage::Reflect(b); }
};

}  // namespace Crushline
