#include "core/runtime/pause/GamePause.h"

#include "platform/audio/AudioService.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/prefs/Prefs.h"

namespace Core {

GamePause* GamePause::Current() {
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().FindService<GamePause>() : nullptr;
}

void GamePause::SetPausedByPlayer(bool paused) {
    _byPlayer = paused;
    Apply();
}

void GamePause::SampleInput() {
    const Platform::InputState& input = Platform::Engine::Current().Input();
    _unfocused = !input.HasFocus();
    if (input.KeyWentDown("P")) _byPlayer = !_byPlayer;
    Apply();
}

void GamePause::Apply() {
    const bool want = _byPlayer || _unfocused;
    if (want == _applied) return;
    _applied = want;
    Platform::AudioService* audio =
        Platform::Engine::HasCurrent() ? Platform::Engine::Current().FindService<Platform::AudioService>() : nullptr;
    if (want) {
        _scaleBefore = Platform::Time::TimeScale();
        Platform::Time::SetTimeScale(0.f);
        if (audio) audio->SetPaused(true);
        // The player may not come back (the system may end a backgrounded game): keep the progress.
        if (!Platform::Prefs::Save()) Platform::Log::Warning("GamePause: the progress could not be saved");
        Platform::Log::Info("game paused");
    } else {
        // Something may have set a scale while paused (a slow-motion cheat); the last one set wins.
        const float scale = Platform::Time::TimeScale();
        Platform::Time::SetTimeScale(scale > 0.f ? scale : _scaleBefore);
        if (audio) audio->SetPaused(false);
        Platform::Log::Info("game resumed");
    }
}

}  // namespace Core
