// AudioManager: the framework's sound service. Plays clips by key ("Core.<Group>.<Key>") on pooled
// streams in two volume groups (sounds, music), with master, sound and music volumes kept in the
// preference store. One instance lives for the run; a second removes itself.
#pragma once

#include "core/audio/AudioStreamGroup.h"
#include "core/audio/SoundSettings.h"
#include "core/audio/SoundType.h"

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Core {

class AudioStream;
class Pool;

namespace Settings {
class AudioSettingsManager;
}

class AudioManager : public Platform::Component {
public:
    static constexpr const char* MASTER_VOLUME_KEY = "MasterVolume";
    static constexpr const char* SOUND_VOLUME_KEY = "SoundVolume";
    static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";

    /// The live service, or null.
    [[nodiscard]] static AudioManager* Instance();

    /// The persisted volumes, 0..1 (1 when never set). Setting clamps to 0..1 and stores.
    [[nodiscard]] static float MasterVolume();
    static void SetMasterVolume(float volume);
    [[nodiscard]] static float SoundVolume();
    static void SetSoundVolume(float volume);
    [[nodiscard]] static float MusicVolume();
    static void SetMusicVolume(float volume);

    /// Plays a sound (or music) by the member of a key enumeration made by PLATFORM_ENUM in namespace
    /// Core; the clip is the one authored under "Core.<EnumName>.<Member>". Default settings when none.
    template <class Key>
    AudioStream& PlaySound(Key soundKey, std::optional<SoundSettings> soundSettings = std::nullopt) {
        return Play(SoundType::Sound, KeyTextInBuffer(soundKey), soundSettings);
    }
    template <class Key>
    AudioStream& PlayMusic(Key soundKey, std::optional<SoundSettings> soundSettings = std::nullopt) {
        return Play(SoundType::Music, KeyTextInBuffer(soundKey), soundSettings);
    }
    /// Plays the clip under the key text in the given group. Throws std::out_of_range naming the key
    /// when no clip is authored under it (nothing is played).
    AudioStream& Play(SoundType soundType, const std::string& keyText, std::optional<SoundSettings> soundSettings);
    /// Stops every stream playing in the group.
    void StopPlayingGroup(SoundType soundType);
    /// Passes a volume change to the group.
    void VolumeChanged(SoundType soundType, float volume);

    /// The group of a sound type.
    [[nodiscard]] AudioStreamGroup& Group(SoundType soundType);
    /// The pool of sound players.
    [[nodiscard]] Pool* AudioSourcesPool() const;
    /// The clip authored under the key text, or null.
    [[nodiscard]] Platform::AudioClip* FindClip(std::string_view keyText) const;
    /// The default settings: 2D, no loop, pitch 1, distances 1..500, no object to follow.
    [[nodiscard]] static SoundSettings DefaultSettings() { return SoundSettings(true, false, 1, 1, 500, nullptr); }

    /// "Core.<EnumName>.<Member>" of a key enumeration member.
    template <class Key>
    [[nodiscard]] static std::string KeyText(Key key) {
        const Platform::EnumInfo& info = EnumInfoOf(static_cast<Key*>(nullptr));
        return "Core." + info.Name() + "." + info.NameOf(static_cast<int64_t>(key));
    }

    /// Builds the service from an explicit settings asset (the boot uses the registry's).
    void Init(const Settings::AudioSettingsManager* settings);

    void OnCreate() override;
    void OnDestroy() override;

private:
    // KeyText written into _keyText, which keeps its memory: a sound started during play builds no
    // string. Valid until the next sound is started.
    template <class Key>
    const std::string& KeyTextInBuffer(Key key) {
        return WriteKeyText(EnumInfoOf(static_cast<Key*>(nullptr)), static_cast<int64_t>(key));
    }
    const std::string& WriteKeyText(const Platform::EnumInfo& info, int64_t value);

    Platform::Ref<Pool> _poolAudioSources;
    std::string _keyText;
    std::map<std::string, Platform::Ref<Platform::AudioClip>, std::less<>> _enumToAudioClip;
    std::map<SoundType, std::unique_ptr<AudioStreamGroup>> _soundTypeToAudioStreamGroup;
    bool _initialised = false;
};

}  // namespace Core
