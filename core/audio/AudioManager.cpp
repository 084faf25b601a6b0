/*
 * Turns a key text into a playing stream. OnCreate claims the single instance, then Init builds
 * what Play depends on: the pool of players, the map from key to clip and one stream group per
 * sound type. Play finds the clip, takes a player from the pool and hands both to the group. The
 * static volume setters write the preference first and then tell the live instance if there is
 * one, so a volume set earlier is picked up by Init.
 */
#include "core/audio/AudioManager.h"

#include "core/audio/AudioSettingsManager.h"
#include "core/audio/AudioStream.h"
#include "core/runtime/boot/OtherSettings.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/boot/SingleInstance.h"
#include "core/runtime/pools/Pool.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <stdexcept>

namespace Core {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// With no settings object registered, logging counts as switched on.
bool CoreDebugLog() {
    const auto* other = Settings::Settings::GetSettingsObject<Settings::OtherSettings>();
    return !other || other->IsCoreDebugLog;
}

}  // namespace

PLATFORM_REGISTER_TYPE(Core::AudioManager);

AudioManager* AudioManager::Instance() {
    return SingleInstance<AudioManager>::Get();
}

float AudioManager::MasterVolume() {
    return Platform::Prefs::GetFloat(MASTER_VOLUME_KEY, 1.f);
}
float AudioManager::SoundVolume() {
    return Platform::Prefs::GetFloat(SOUND_VOLUME_KEY, 1.f);
}
float AudioManager::MusicVolume() {
    return Platform::Prefs::GetFloat(MUSIC_VOLUME_KEY, 1.f);
}

// Goes straight to the listener instead of through the groups, so it takes effect without a live
// instance.
void AudioManager::SetMasterVolume(float volume) {
    volume = Clamp01(volume);
    Platform::Prefs::SetFloat(MASTER_VOLUME_KEY, volume);
    Platform::AudioListener::SetVolume(volume);
}

void AudioManager::SetSoundVolume(float volume) {
    volume = Clamp01(volume);
    Platform::Prefs::SetFloat(SOUND_VOLUME_KEY, volume);
    if (AudioManager* m = Instance()) m->VolumeChanged(SoundType::Sound, volume);
}

void AudioManager::SetMusicVolume(float volume) {
    volume = Clamp01(volume);
    Platform::Prefs::SetFloat(MUSIC_VOLUME_KEY, volume);
    if (AudioManager* m = Instance()) m->VolumeChanged(SoundType::Music, volume);
}

void AudioManager::OnCreate() {
    // A refused claim returns before Init, so a second instance builds no pool and leaves the
    // listener's volume alone.
    if (!SingleInstance<AudioManager>::Claim(*this, true)) return;
    Init(Settings::Settings::GetSettingsObject<Settings::AudioSettingsManager>());
}

void AudioManager::OnDestroy() {
    SingleInstance<AudioManager>::Release(*this);
}

// Can run again: the pool is kept, while clips and groups are rebuilt. References obtained earlier
// from Group() dangle after that, because the old groups are destroyed.
void AudioManager::Init(const Settings::AudioSettingsManager* settings) {
    Platform::AudioListener::SetVolume(MasterVolume());

    if (!_poolAudioSources) {
        // The template every pooled player is cloned from: a silent source and its stream.
        Platform::SceneObject& tmpl = Platform::SceneObject::Create("AudioStream");
        auto& source = tmpl.AddComponent<Platform::AudioSource>();
        tmpl.AddComponent<AudioStream>().Init(source);
        tmpl.SetActive(false);
        tmpl.KeepAcrossSceneLoads();
        Pool& pool = Pool::Create(tmpl, 0, "PoolAudioSources", nullptr, PoolType::Default);
        // Template and pool object must both outlive scene loads, since the pool goes on cloning
        // the template for as long as the service plays sounds.
        pool.GetObject().KeepAcrossSceneLoads();
        _poolAudioSources = pool;
    }

    _enumToAudioClip.clear();
    if (settings) {
        for (const SoundGroupData& group : settings->SoundGroupDatas)
            for (const SoundData& sound : group.SoundDatas) {
                // Must have the same shape as the text from WriteKeyText, or lookups miss: group
                // "Ui" with key "Click" gives "Core.Ui.Click".
                std::string key = "Core." + group.GroupName + "." + sound.SoundKey;
                // emplace never replaces an entry, so a repeated key is reported instead of one
                // clip silently hiding the other. The throw leaves Init before any group is built.
                if (!_enumToAudioClip.emplace(key, sound.AudioClip).second)
                    throw std::invalid_argument("AudioManager: sound key " + key + " is authored twice");
            }
    }

    _soundTypeToAudioStreamGroup.clear();
    // The typed null pointer only selects the enumeration and is not read through. Every member
    // gets a group, and all but Music start at the sound volume.
    for (const auto& member : EnumInfoOf(static_cast<SoundType*>(nullptr)).Members()) {
        auto type = static_cast<SoundType>(member.Value);
        float volume = type == SoundType::Music ? MusicVolume() : SoundVolume();
        _soundTypeToAudioStreamGroup[type] = std::make_unique<AudioStreamGroup>(volume);
    }
    _initialised = true;
}

Platform::AudioClip* AudioManager::FindClip(std::string_view keyText) const {
    auto it = _enumToAudioClip.find(keyText);
    return it == _enumToAudioClip.end() ? nullptr : it->second.Get();
}

AudioStream& AudioManager::Play(SoundType soundType, const std::string& keyText,
                                std::optional<SoundSettings> soundSettings) {
    SoundSettings settings = soundSettings.value_or(DefaultSettings());
    auto it = _enumToAudioClip.find(keyText);
    // Checked before the pool is touched, so an unknown key takes no player out.
    if (it == _enumToAudioClip.end()) throw std::out_of_range("AudioManager: no clip for sound key " + keyText);
    AudioStream* stream = _poolAudioSources->Get<AudioStream>();
    if (!stream) throw std::logic_error("AudioManager: the pooled player has no AudioStream");
    if (CoreDebugLog()) Platform::Log::Debug("{}", keyText);
    Group(soundType).Play(it->second, *stream, settings);
    return *stream;
}

const std::string& AudioManager::WriteKeyText(const Platform::EnumInfo& info, int64_t value) {
    _keyText.assign("Core.");
    _keyText += info.Name();
    _keyText += '.';
    // A value without a named member is written as its number, such as "Core.Ui.7", so the error
    // from Play still shows which value was asked for.
    if (const std::string* name = info.FindName(value))
        _keyText += *name;
    else
        _keyText += std::to_string(value);
    return _keyText;
}

void AudioManager::StopPlayingGroup(SoundType soundType) {
    Group(soundType).StopAll();
}

void AudioManager::VolumeChanged(SoundType soundType, float volume) {
    Group(soundType).VolumeChanged(volume);
}

AudioStreamGroup& AudioManager::Group(SoundType soundType) {
    // Uses find because operator[] would insert a null group for an unknown type. Before Init the
    // map is empty, so every type throws.
    auto it = _soundTypeToAudioStreamGroup.find(soundType);
    if (it == _soundTypeToAudioStreamGroup.end())
        throw std::logic_error("AudioManager: no group for sound type " + std::to_string(static_cast<int>(soundType)));
    return *it->second;
}

Pool* AudioManager::AudioSourcesPool() const {
    return _poolAudioSources.Get();
}

}  // namespace Core
