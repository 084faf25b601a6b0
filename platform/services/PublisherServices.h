// PublisherServices: the publisher's services as the game sees them: they start, report once that
// they are ready (OnInitialized, on the main thread, at the frame after Start), and take level
// start and completion notifications. Every call is recorded in the event journal.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/loop/Event.h"

#include <cstdint>

namespace Platform {

class EventJournal;

class PublisherServices final : public EngineService {
public:
    /// Uses the live engine's event journal (added first when missing, so it outlives this service).
    PublisherServices();

    /// The live engine's publisher services, added when there are none yet.
    [[nodiscard]] static PublisherServices& Current();

    /// Raised once, at the start of the frame after Start, when the services are ready.
    Event<> OnInitialized;

    /// Begins initialising; calls after the first do nothing.
    void Start();
    [[nodiscard]] bool IsStarted() const { return _started; }
    [[nodiscard]] bool IsInitialized() const { return _initialized; }

    /// A level began (one-based level number).
    void LevelStarted(int level);
    /// A level ended (one-based level number); `completed` is false for a failed level.
    void LevelCompleted(int level, bool completed);
    /// The attribution service's notice of a finished level (one-based level number).
    void AttributionLevelCompleted(int level);

    void SampleInput() override;

private:
    EventJournal* _journal;
    bool _started = false;
    bool _initialized = false;
    int64_t _startFrame = 0;
};

}  // namespace Platform
