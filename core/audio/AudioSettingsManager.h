// AudioSettingsManager: the framework's sound table, authored as groups of keyed clips. Each clip is
// addressed by the text "Core.<GroupName>.<SoundKey>" (see SoundKeys.h, generated from this asset).
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/content/Asset.h"

#include <string>
#include <vector>

namespace Core {

/// One keyed clip of a sound group.
struct SoundData {
    std::string SoundKey = "SoundKey";
    Platform::Ref<Platform::AudioClip> AudioClip;
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("SoundKey", &SoundData::SoundKey).Field("AudioClip", &SoundData::AudioClip);
    }
};

/// A named group of clips; its name is the key enumeration's name.
struct SoundGroupData {
    std::string GroupName = "GroupName";
    std::vector<SoundData> SoundDatas;
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("GroupName", &SoundGroupData::GroupName).Field("SoundDatas", &SoundGroupData::SoundDatas);
    }
};

}  // namespace Core

namespace Core::Settings {

class AudioSettingsManager : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("SoundGroupDatas", &AudioSettingsManager::SoundGroupDatas);
    }

    std::vector<SoundGroupData> SoundGroupDatas;

    /// Read-only views of the sound service's persisted volumes.
    [[nodiscard]] float MasterVolume() const;
    [[nodiscard]] float SoundVolume() const;
    [[nodiscard]] float MusicVolume() const;
};

}  // namespace Core::Settings
