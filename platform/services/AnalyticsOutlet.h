// AnalyticsOutlet: the analytics client of the engine. Design events (a name) and progression
// events (a status and a name) are written to the event journal, where an uploader or a person
// can read them; sending is fire-and-forget.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/object/Reflection.h"

#include <string_view>

namespace Platform {

/// Where a player is in a progression step.
PLATFORM_ENUM(ProgressionStatus, Start, Complete, Fail)

class EventJournal;

class AnalyticsOutlet final : public EngineService {
public:
    /// Uses the live engine's event journal (added first when missing, so it outlives this outlet).
    AnalyticsOutlet();

    /// The live engine's outlet, added when there is none yet.
    [[nodiscard]] static AnalyticsOutlet& Current();

    /// Records a design event ("game_start").
    void DesignEvent(std::string_view name);
    /// Records a progression event ("level_3" with Start, Complete or Fail).
    void ProgressionEvent(ProgressionStatus status, std::string_view name);
    /// Events recorded so far by this outlet.
    [[nodiscard]] int EventCount() const { return _count; }

private:
    EventJournal* _journal;
    int _count = 0;
};

}  // namespace Platform
