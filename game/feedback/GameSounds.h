// GameSounds: the game's sound cues and its music. A cue plays its clip through the sound service
// unless the same cue played less than its authored gap ago (real seconds), so a burst of fifty
// loot pickups landing in one second plays a handful of sounds instead of a wall of noise. Busy
// cues get a small pitch spread so repeats do not sound mechanical. Every button click plays the
// click cue. The music follows the level group: one loop for the start levels, one for the loop
// levels. One instance lives in the UI scene for the run; a second removes itself.
#pragma once

#include "core/audio/SoundKeys.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <map>
#include <optional>

namespace Platform {
class Button;
}

namespace Crushline {

class GameSounds : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_minGaps", &GameSounds::_minGaps).Field("_pitchSpreads", &GameSounds::_pitchSpreads);
    }

    /// The live instance, or null.
    [[nodiscard]] static GameSounds* Instance();

    /// Plays a cue through the live instance; does nothing (returns false) without one, without the
    /// sound service, or while the cue's gap since its last play has not passed.
    static bool Play(Core::Sfx cue);

    /// Plays a cue unless it is within its gap; returns whether it played.
    bool PlayCue(Core::Sfx cue);
    /// The shortest time between two plays of a cue (real seconds; 0 when none is authored).
    [[nodiscard]] float MinGap(Core::Sfx cue) const;
    /// Sets a cue's gap (tests and tuning).
    void SetMinGap(Core::Sfx cue, float seconds) { _minGaps[cue] = seconds; }
    /// How many times a cue has played in this run.
    [[nodiscard]] int PlayedCount(Core::Sfx cue) const {
        auto it = _playCounts.find(cue);
        return it == _playCounts.end() ? 0 : it->second;
    }
    /// The music loop playing now, if any.
    [[nodiscard]] std::optional<Core::Tracks> CurrentTrack() const { return _track; }
    /// The loop the current level group asks for: the loop levels' track once the level order has
    /// stepped into its loop, else the start levels' track.
    [[nodiscard]] static Core::Tracks TrackForCurrentLevel();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ButtonClicked(Platform::Button& button);
    void PlayTrack(Core::Tracks track);

    std::map<Core::Sfx, float> _minGaps{{Core::Sfx::ZombieCrushed, 0.06f},
                                        {Core::Sfx::LootLanded, 0.2f},
                                        {Core::Sfx::SaleTick, 0.07f},
                                        {Core::Sfx::MoneyText, 0.1f},
                                        {Core::Sfx::UiClick, 0.05f}};
    std::map<Core::Sfx, float> _pitchSpreads{
        {Core::Sfx::ZombieCrushed, 0.12f}, {Core::Sfx::LootLanded, 0.15f}, {Core::Sfx::SaleTick, 0.05f}};
    std::map<Core::Sfx, double> _lastPlayed;
    std::map<Core::Sfx, int> _playCounts;
    std::optional<Core::Tracks> _track;
    uint32_t _pitchSeed = 0x9E3779B9u;
    bool _isDuplicate = false;
};

}  // namespace Crushline
