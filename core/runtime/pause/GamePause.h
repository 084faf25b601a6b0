// GamePause: stops the game while the player is away or asks for a break. Losing the window's focus
// (or minimising it) and the P key pause: game time stands still, sounds hold and the progress is
// saved; coming back (or P again) resumes where it stopped.
#pragma once

#include "platform/loop/EngineService.h"

namespace Core {

class GamePause final : public Platform::EngineService {
public:
    /// The live engine's pause service, or null when none was added.
    [[nodiscard]] static GamePause* Current();

    /// True while time is held, for either reason.
    [[nodiscard]] bool IsPaused() const { return _applied; }
    [[nodiscard]] bool PausedByPlayer() const { return _byPlayer; }
    /// The player's own pause (the P key, a pause button); focus loss pauses on top of it.
    void SetPausedByPlayer(bool paused);

    /// Pauses right after the input is sampled, before the rest of the frame reads the time scale.
    [[nodiscard]] Platform::ServicePhase Phase() const override { return Platform::ServicePhase::Input; }
    /// Reads this frame's focus changes and the P key.
    void SampleInput() override;

private:
    void Apply();

    bool _byPlayer = false;
    bool _unfocused = false;
    bool _applied = false;
    float _scaleBefore = 1.f;
};

}  // namespace Core
