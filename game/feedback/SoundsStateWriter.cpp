// The run's state from the sound cues: the music loop playing and how often each cue played.
#include "game/feedback/GameSounds.h"
#include "game/world/RunState.h"

namespace Crushline {
namespace {

void WriteSounds(StateValue& state) {
    const GameSounds* sounds = GameSounds::Instance();
    if (!sounds) return;
    StateValue out = StateValue::MakeObject();
    if (const auto track = sounds->CurrentTrack())
        out.Set("music", EnumInfoOf(static_cast<Core::Tracks*>(nullptr)).NameOf(static_cast<int64_t>(*track)));
    else
        out.Set("music", StateValue());
    StateValue played = StateValue::MakeObject();
    for (const Platform::EnumInfo::Member& member : EnumInfoOf(static_cast<Core::Sfx*>(nullptr)).Members())
        played.Set(member.Name, sounds->PlayedCount(static_cast<Core::Sfx>(member.Value)));
    out.Set("played", std::move(played));
    state.Set("sounds", std::move(out));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Sounds, WriteSounds);

}  // namespace Crushline
