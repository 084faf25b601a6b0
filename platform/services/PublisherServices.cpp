/*
 * Records publisher notifications in the event journal and runs a two-step start-up. Start notes
 * the frame, then SampleInput raises OnInitialized in a later one, with a flag keeping each step
 * to a single run. Level notifications are journalled whether or not start-up has finished.
 */
#include "platform/services/PublisherServices.h"

#include "platform/loop/Engine.h"
#include "platform/services/EventJournal.h"

namespace Platform {

PublisherServices::PublisherServices() : _journal(&EventJournal::Current()) {}

PublisherServices& PublisherServices::Current() {
    return Engine::Current().GetOrAddService<PublisherServices>();
}

void PublisherServices::Start() {
    if (_started) return;
    _started = true;
    // A start between frames counts as made in the frame that just ended, as waits do.
    const Clock& clock = Engine::Current().GetClock();
    // Started inside frame 7, it stores 7 and SampleInput passes at 8; between frames with the
    // count at 7, it stores 6 and SampleInput passes at 7.
    _startFrame = clock.InFrame ? clock.FrameCount : clock.FrameCount - 1;
    _journal->Append("publisher.start");
}

void PublisherServices::SampleInput() {
    if (!_started || _initialized) return;
    if (Engine::Current().GetClock().FrameCount <= _startFrame) return;
    // Set before raising, so a handler that reads IsInitialized sees true.
    _initialized = true;
    _journal->Append("publisher.initialized");
    OnInitialized.Raise();
}

void PublisherServices::LevelStarted(int level) {
    _journal->Append("publisher.level_start", {{"level", int64_t(level)}});
}

void PublisherServices::LevelCompleted(int level, bool completed) {
    _journal->Append("publisher.level_completed", {{"level", int64_t(level)}, {"completed", completed}});
}

void PublisherServices::AttributionLevelCompleted(int level) {
    _journal->Append("publisher.attribution_level_completed", {{"level", int64_t(level)}});
}

}  // namespace Platform
