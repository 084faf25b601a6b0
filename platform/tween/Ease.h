// Ease and LoopType: the easing curves tweens use, by the names content and code give them. The curves are the
// standard Penner equations; progress and result are both 0..1 at the ends (back curves overshoot).
#pragma once

#include "platform/object/Reflection.h"

#include <optional>
#include <string_view>

namespace Platform {

PLATFORM_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InBack, OutBack, InOutQuint, OutQuad)

/// How a looping tween starts each pass: from its start again, or from where the last pass ended.
PLATFORM_ENUM(LoopType, Restart, Incremental)

namespace Easing {

/// The curve a tween uses when none is set: a gentle deceleration.
inline constexpr Ease Default = Ease::OutQuad;

/// The eased value of progress t (clamped to 0..1) on the given curve; 0 at t = 0 and 1 at t = 1.
[[nodiscard]] float Evaluate(Ease ease, float t);

/// The curve of that name ("OutBack"), or none for an unknown name.
[[nodiscard]] std::optional<Ease> Parse(std::string_view name);

}  // namespace Easing

}  // namespace Platform
