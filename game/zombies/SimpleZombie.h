// SimpleZombie: the concrete zombie component; the behaviour is all Bot's.
#pragma once

#include "game/zombies/Bot.h"

namespace Crushline {

class SimpleZombie : public Bot {
public:
    static void Reflect(Platform::TypeBuilder& b) { Bot::Reflect(b); }
};

}  // namespace Crushline
