/*
 * Turns each analytics call into one journal entry and counts it; the count rises after Append, so
 * an append that throws is not counted.
 */
#include "platform/services/AnalyticsOutlet.h"

#include "platform/loop/Engine.h"
#include "platform/services/EventJournal.h"

#include <string>

namespace Platform {

AnalyticsOutlet::AnalyticsOutlet() : _journal(&EventJournal::Current()) {}

AnalyticsOutlet& AnalyticsOutlet::Current() {
    return Engine::Current().GetOrAddService<AnalyticsOutlet>();
}

void AnalyticsOutlet::DesignEvent(std::string_view name) {
    _journal->Append("analytics.design", {{"name", std::string(name)}});
    ++_count;
}

void AnalyticsOutlet::ProgressionEvent(ProgressionStatus status, std::string_view name) {
    // The null pointer is never read: its type alone selects the enum's description, which gives
    // the status as text.
    const std::string statusName = EnumInfoOf(static_cast<ProgressionStatus*>(nullptr)).NameOf(int64_t(status));
    _journal->Append("analytics.progression", {{"status", statusName}, {"name", std::string(name)}});
    ++_count;
}

}  // namespace Platform
