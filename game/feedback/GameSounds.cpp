/*
 * Turns cue requests and button clicks into sounds and keeps the right music loop running. Play
 * and the click handler both end in PlayCue, which drops repeats that come too soon, varies the
 * pitch of some cues and counts what it passes on. On each frame the wanted track is compared with
 * the one last started, and a difference restarts the music. An instance that fails its claim in
 * OnCreate neither subscribes nor drives the music.
 */
#include "game/feedback/GameSounds.h"

#include "core/audio/AudioManager.h"
#include "core/audio/AudioStream.h"
#include "core/runtime/boot/SingleInstance.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <limits>

PLATFORM_REGISTER_TYPE(Crushline::GameSounds);

namespace Crushline {

using Instances = Core::SingleInstance<GameSounds>;

GameSounds* GameSounds::Instance() {
    return Instances::Get();
}

bool GameSounds::Play(Core::Sfx cue) {
    GameSounds* sounds = Instance();
    return sounds && sounds->PlayCue(cue);
}

float GameSounds::MinGap(Core::Sfx cue) const {
    auto it = _minGaps.find(cue);
    return it == _minGaps.end() ? 0.f : it->second;
}

bool GameSounds::PlayCue(Core::Sfx cue) {
    Core::AudioManager* audio = Core::AudioManager::Instance();
    if (!audio) return false;
    const double now = Platform::Time::RealTime();
    // A refused play does not move the stored time, so the gap runs from the last accepted one and
    // a steady burst still sounds. With a gap of 0.06, a cue played at 0 is refused at 0.04 and
    // plays again at 0.08.
    if (auto it = _lastPlayed.find(cue); it != _lastPlayed.end() && now - it->second < MinGap(cue)) return false;
    _lastPlayed[cue] = now;
    Core::SoundSettings settings = Core::AudioManager::DefaultSettings();
    if (auto spread = _pitchSpreads.find(cue); spread != _pitchSpreads.end() && spread->second > 0.f) {
        // A private generator: the sound's pitch must not shift the game's own random sequence.
        _pitchSeed = _pitchSeed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so unit runs from 0 to
        // just under 1. With a spread of 0.12, a unit of 0.75 gives 1 + 0.5 * 0.12 = 1.06.
        const float unit = static_cast<float>(_pitchSeed >> 8) / static_cast<float>(1u << 24);
        settings.Pinch = 1.f + (unit * 2.f - 1.f) * spread->second;
    }
    (void)audio->PlaySound(cue, settings);
    ++_playCounts[cue];
    return true;
}

Core::Tracks GameSounds::TrackForCurrentLevel() {
    const Core::LevelsTreeController* tree = Core::LevelsTreeController::Instance();
    const Core::Levels::LevelNode* current = tree ? tree->CurrentLevelNode() : nullptr;
    if (!current) return Core::Tracks::StartLevels;
    const auto& loop = tree->LoopNodes();
    const bool inLoop = std::any_of(loop.begin(), loop.end(), [current](const auto& n) { return n.Get() == current; });
    return inLoop ? Core::Tracks::LoopLevels : Core::Tracks::StartLevels;
}

void GameSounds::PlayTrack(Core::Tracks track) {
    Core::AudioManager* audio = Core::AudioManager::Instance();
    if (!audio) return;
    audio->StopPlayingGroup(Core::SoundType::Music);
    Core::SoundSettings loop = Core::AudioManager::DefaultSettings();
    loop.IsLoop = true;
    (void)audio->PlayMusic(track, loop);
    _track = track;
}

void GameSounds::ButtonClicked(Platform::Button&) {
    (void)PlayCue(Core::Sfx::UiClick);
}

void GameSounds::OnCreate() {
    _isDuplicate = !Instances::Claim(*this, false);
    // Every cue has its entries from the start, so that a cue first heard during play adds none:
    // never played reads as played at minus infinity.
    for (const auto& member : EnumInfoOf(static_cast<Core::Sfx*>(nullptr)).Members()) {
        const auto cue = static_cast<Core::Sfx>(member.Value);
        _lastPlayed.emplace(cue, -std::numeric_limits<double>::infinity());
        _playCounts.emplace(cue, 0);
    }
}

void GameSounds::OnStart() {
    if (_isDuplicate) return;
    Platform::EventSystem::Instance().OnButtonClicked.Subscribe(this, &GameSounds::ButtonClicked);
}

void GameSounds::OnFrame() {
    // While the sound service is absent _track stays as it was, so the music starts on the first
    // frame that finds the service.
    if (_isDuplicate || !Core::AudioManager::Instance()) return;
    // The level order changes group only at a level change; checking each frame keeps the music
    // right however the level was reached (start, next level, a cheat).
    const Core::Tracks wanted = TrackForCurrentLevel();
    if (_track != wanted) PlayTrack(wanted);
}

void GameSounds::OnDestroy() {
    // A duplicate has nothing to undo: it did not subscribe, it started no music from OnFrame, and
    // the claim is not its own to release.
    if (_isDuplicate) return;
    if (Platform::Engine::HasCurrent())
        Platform::EventSystem::Instance().OnButtonClicked.Unsubscribe(this, &GameSounds::ButtonClicked);
    if (Core::AudioManager* audio = Core::AudioManager::Instance(); audio && _track)
        audio->StopPlayingGroup(Core::SoundType::Music);
    Instances::Release(*this);
}

}  // namespace Crushline
