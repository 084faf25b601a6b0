/*
 * Reports zombie settings whose resistance is not above 0; the registered check and Run both go
 * through the same function.
 */
#include "game/zombies/ZombiesContentCheck.h"

#include "game/zombies/ZombieData.h"

#include <fmt/format.h>

namespace Crushline {
namespace {

void CheckZombies(Platform::ContentCheck::Context& c) {
    // The test below is negated so that NaN is reported too.
    for (const ZombieData* data : c.AssetsOf<ZombieData>("settings"))
        if (!(data->Resist > 0.f))
            c.Problem(data->Path(), "/Resist",
                      fmt::format("Resist {} must be above 0 (the roller's damage divides by it; read as {} in play)",
                                  data->Resist, ZombieData::MinResist));
}

PLATFORM_REGISTER_CONTENT_CHECK(CheckZombies);

}  // namespace

void ZombiesContentCheck::Run(Platform::ContentCheck::Context& context) {
    CheckZombies(context);
}

}  // namespace Crushline
