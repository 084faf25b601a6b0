// Sequence: a tween made of other tweens, intervals and callbacks laid on a timeline. Nested tweens
// are driven by the sequence (their own delay and loops count inside it); build a sequence in the
// frame it is made, before it begins.
#pragma once

#include "platform/tween/Tween.h"

#include <functional>

namespace Platform {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : Tween(id) {}

    /// Puts the tween at the current end of the timeline. Throws for a tween with endless loops,
    /// one already nested or begun.
    Sequence& Append(Tween tween);
    /// Puts the tween at the start time of the last appended one, so both run together.
    Sequence& Join(Tween tween);
    /// Puts the tween at a time from the sequence's start.
    Sequence& Insert(float atSeconds, Tween tween);
    /// Lengthens the timeline by a wait.
    Sequence& AppendInterval(float seconds);
    /// Calls the callback when the timeline reaches its current end.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Calls the callback when the timeline reaches the given time.
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace Platform
