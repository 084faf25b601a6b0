/*
 * Turns play requests from sources into mixer commands and follows each play in a slot, one per
 * mixer voice. A slot goes from Free to Playing, perhaps to Stopping, and returns to Free only
 * when the mixer reports its serial as ended; until then it holds a reference to the samples being
 * read. EndFrame frees ended slots, sends changed parameters and unsent stops, lets the device do
 * its frame, then frees ended slots again. The serial tells one play from the next on the same
 * voice, so an old handle has no effect on a reused voice.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentRoot.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

AudioService::AudioService(AudioBackend backend) {
    if (backend == AudioBackend::Device) {
        std::string error;
        _device = SdlAudioDevice::Open(PreferredRate, error);
        if (!_device)
            Log::Warning("AudioService: the sound device cannot be opened ({0}); the game goes on silent", error);
    }
    // Reached for Null and Capture as well as after a failed open, so Init can count on a device.
    // The flag is true only for Capture.
    if (!_device) _device = std::make_unique<NullAudioDevice>(PreferredRate, backend == AudioBackend::Capture);
    Init();
}

AudioService::AudioService(std::unique_ptr<AudioDevice> device) : _device(std::move(device)) {
    if (!_device) _device = std::make_unique<NullAudioDevice>(PreferredRate);
    Init();
}

void AudioService::Init() {
    // The mixer runs at the rate the device reports, which for a custom device need not be
    // PreferredRate, and it must exist before Start hands it over.
    _mixer = std::make_unique<Mixer>(_device->SampleRate());
    _device->Start(*_mixer);
}

AudioService::~AudioService() {
    Shutdown();
}

void AudioService::Shutdown() {
    // The device must let go before the members are destroyed: _mixer is declared after _device,
    // so it goes first. Shutdown followed by destruction calls Close twice, which a device has to
    // accept.
    if (_device) _device->Close();
}

AudioService& AudioService::Current() {
    return Engine::Current().GetOrAddService<AudioService>();
}

Ref<AudioClip> AudioService::LoadClip(std::string_view contentPath) {
    const std::string key(contentPath);
    // The key is the path text as given, so two spellings of one path are cached apart.
    if (auto it = _loaded.find(key); it != _loaded.end()) return Ref<AudioClip>(it->second.get());
    const std::filesystem::path file = ContentRoot::Resolve(contentPath);
    std::unique_ptr<AudioClip> clip;
    try {
        clip = AudioClip::FromWavFile(file, SampleRate());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("sound clip \"") + key + "\": " + e.what());
    }
    clip->SetPath(key);
    // The handle is taken before the move, which leaves clip null.
    Ref<AudioClip> ref(clip.get());
    _loaded.emplace(key, std::move(clip));
    return ref;
}

Ref<AudioClip> AudioService::AddClip(std::unique_ptr<AudioClip> clip) {
    if (!clip) return {};
    Ref<AudioClip> ref(clip.get());
    _added.push_back(std::move(clip));
    return ref;
}

void AudioService::SetListenerVolume(float volume) {
    // NaN compares false with both limits, so clamp alone would let it through into the gains.
    _listenerVolume = std::isnan(volume) ? 1.f : std::clamp(volume, 0.f, 1.f);
}

void AudioService::RegisterListener(AudioListener& listener) {
    _listeners.emplace_back(&listener);
}

void AudioService::UnregisterListener(AudioListener& listener) {
    // Removes one entry per call, the newest, to match one RegisterListener.
    for (size_t i = _listeners.size(); i-- > 0;)
        if (_listeners[i].Get() == &listener) {
            _listeners.erase(_listeners.begin() + std::ptrdiff_t(i));
            break;
        }
}

ListenerPose AudioService::CurrentListenerPose() const {
    for (size_t i = _listeners.size(); i-- > 0;) {
        if (AudioListener* l = _listeners[i].Get(); l && l->IsActiveAndEnabled()) {
            const Transform& t = l->GetTransform();
            return {t.Position(), Normalize(t.Right())};
        }
    }
    // Without a listener of its own the scene is heard from the main camera.
    if (Camera* camera = Camera::Main()) {
        const Transform& t = camera->GetTransform();
        return {t.Position(), Normalize(t.Right())};
    }
    return {};
}

int AudioService::BusyVoiceCount() const {
    return int(std::count_if(_slots.begin(), _slots.end(), [](const Slot& s) { return s.State != SlotState::Free; }));
}

// Multiplies the spatial gain of each ear by source and listener volume: ears of 0.5 and 1, a
// source at 0.8 and a listener at 0.5 give gains of 0.2 and 0.4.
VoiceParams AudioService::ParamsOf(const AudioSource& source, const ListenerPose& pose) const {
    const StereoGains ears = SpatialGains(pose, source.GetTransform().Position(), source.SpatialBlend(),
                                          source.MinDistance(), source.MaxDistance());
    const float gain = source.Volume() * _listenerVolume;
    return {ears.Left * gain, ears.Right * gain, source.Pitch(), source.Loop()};
}

// Takes the lowest free slot but fills it in only after the mixer has accepted the command, so a
// full queue leaves the slot free and the serial unused. The two out parameters are written only
// on success.
bool AudioService::Play(AudioSource& source, uint32_t& serialOut, int& voiceOut) {
    AudioClip* clip = source.Clip().Get();
    if (!clip) return false;
    int index = -1;
    for (int i = 0; i < Mixer::MaxVoices; ++i)
        if (_slots[size_t(i)].State == SlotState::Free) {
            index = i;
            break;
        }
    if (index < 0) {
        if (!_warnedFull)
            Log::Warning("AudioService: all {0} voices are busy; {1} is not played", Mixer::MaxVoices, source.Path());
        _warnedFull = true;
        return false;
    }
    Slot& slot = _slots[size_t(index)];
    MixerCommand command;
    command.Type = MixerCommand::Kind::Play;
    command.Voice = uint16_t(index);
    command.Serial = _nextSerial;
    command.Clip = clip->Data().get();
    command.Params = ParamsOf(source, CurrentListenerPose());
    if (!_mixer->Send(command)) {
        if (!_warnedQueue)
            Log::Warning("AudioService: the mixer's command queue is full; {0} is not played", source.Path());
        _warnedQueue = true;
        return false;
    }
    slot.State = SlotState::Playing;
    slot.StopSent = false;
    slot.Serial = _nextSerial++;
    // Serial 0 is skipped when the counter wraps: the mixer's ended serials start at 0, so a play
    // numbered 0 would count as ended from the start.
    if (_nextSerial == 0) _nextSerial = 1;
    // The command carries a raw pointer, so this reference keeps the samples alive for the mixer
    // even if the clip itself goes away.
    slot.Clip = clip->Data();
    slot.Owner = Ref<AudioSource>(&source);
    slot.Sent = command.Params;
    serialOut = slot.Serial;
    voiceOut = index;
    return true;
}

// Marks the slot as Stopping but does not free it, because the mixer may still be reading the
// samples; CollectEnded frees it later. A voice of -1 or a serial from an earlier play is ignored.
void AudioService::Stop(int voice, uint32_t serial) {
    if (voice < 0 || voice >= Mixer::MaxVoices) return;
    Slot& slot = _slots[size_t(voice)];
    if (slot.State != SlotState::Playing || slot.Serial != serial) return;
    slot.State = SlotState::Stopping;
    slot.Owner = nullptr;
    MixerCommand command;
    command.Type = MixerCommand::Kind::Stop;
    command.Voice = uint16_t(voice);
    command.Serial = serial;
    // When the queue is full the stop is sent again at the end of the frame.
    slot.StopSent = _mixer->Send(command);
}

bool AudioService::IsPlaying(int voice, uint32_t serial) const {
    if (voice < 0 || voice >= Mixer::MaxVoices) return false;
    const Slot& slot = _slots[size_t(voice)];
    // The last test catches a play the mixer has ended but CollectEnded has not yet cleared.
    return slot.State == SlotState::Playing && slot.Serial == serial && _mixer->EndedSerial(voice) != serial;
}

double AudioService::PlaybackTime(int voice, uint32_t serial) const {
    if (!IsPlaying(voice, serial)) return 0.0;
    const Slot& slot = _slots[size_t(voice)];
    // Position counts clip frames, so frame 24000 of a 48000 Hz clip reads as 0.5 seconds.
    return slot.Clip && slot.Clip->SampleRate > 0 ? _mixer->Position(voice) / slot.Clip->SampleRate : 0.0;
}

void AudioService::CollectEnded() {
    for (int i = 0; i < Mixer::MaxVoices; ++i) {
        Slot& slot = _slots[size_t(i)];
        if (slot.State == SlotState::Free) continue;
        if (_mixer->EndedSerial(i) == slot.Serial) {
            // The mixer no longer reads the clip: its samples may go, and the voice may be reused.
            slot = Slot{};
        }
    }
}

void AudioService::EndFrame() {
    CollectEnded();
    const ListenerPose pose = CurrentListenerPose();
    for (int i = 0; i < Mixer::MaxVoices; ++i) {
        Slot& slot = _slots[size_t(i)];
        if (slot.State == SlotState::Free) continue;
        if (slot.State == SlotState::Playing) {
            AudioSource* owner = slot.Owner.Get();
            if (!owner) {
                // With its source gone nothing else would stop this play, and a looping one would
                // go on.
                Stop(i, slot.Serial);
                continue;
            }
            const VoiceParams params = ParamsOf(*owner, pose);
            if (params == slot.Sent) continue;
            MixerCommand command;
            command.Type = MixerCommand::Kind::Update;
            command.Voice = uint16_t(i);
            command.Serial = slot.Serial;
            command.Params = params;
            // Sent changes only when the command was queued, so a dropped update is tried again
            // next frame.
            if (_mixer->Send(command)) slot.Sent = params;
        } else if (!slot.StopSent) {
            MixerCommand command;
            command.Type = MixerCommand::Kind::Stop;
            command.Voice = uint16_t(i);
            command.Serial = slot.Serial;
            slot.StopSent = _mixer->Send(command);
        }
    }
    _device->EndFrame(Time::UnscaledDeltaTime());
    // A device that renders inside its EndFrame may just have ended voices; they are freed now
    // instead of a frame later.
    CollectEnded();
}

}  // namespace Platform

namespace Platform {
namespace {

// Sound clips referenced from content ({"asset": "sounds/coin.wav"}) load through the asset store,
// resampled to the rate of the live engine's mixer.
std::unique_ptr<Asset> LoadWavAsset(std::string_view contentPath) {
    const std::string text = ContentRoot::ReadText(contentPath);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return AudioClip::FromWavBytes(bytes, std::string(contentPath), AudioService::Current().SampleRate());
}

// Registration happens while this variable is initialized; the comma expression makes the value
// true whatever the call returns.
[[maybe_unused]] const bool g_wavLoaderRegistered = (AssetStore::RegisterFileLoader("wav", &LoadWavAsset), true);

}  // namespace
}  // namespace Platform
