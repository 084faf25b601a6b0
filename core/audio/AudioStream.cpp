/*
 * Runs one sound from start to hand-back. Play sets up the source and raises the playing flag,
 * OnFrame polls the source while that flag is up, and Complete, reached from the poll or from
 * Stop, leaves the group, runs the callbacks and returns the pool element. A source must be bound
 * before Play, while Stop and the volume setters skip a missing one.
 */
#include "core/audio/AudioStream.h"

#include "core/audio/AudioStreamGroup.h"
#include "core/runtime/pools/PoolableElement.h"

#include "platform/object/SceneObject.h"

#include <utility>

namespace Core {

PLATFORM_REGISTER_TYPE(Core::AudioStream);

void AudioStream::Init(Platform::AudioSource& source) {
    _audioSource = source;
    source.SetPlayOnCreation(false);
}

AudioStream& AudioStream::Play(Platform::Ref<Platform::AudioClip> audioClip, const SoundSettings& soundSettings) {
    _isPlaying = true;
    Platform::AudioSource& source = *_audioSource;
    source.SetClip(audioClip);
    source.SetSpatialBlend(soundSettings.IsGlobal ? 0.f : 1.f);
    source.SetLoop(soundSettings.IsLoop);
    source.SetPitch(soundSettings.Pinch);
    source.SetMinDistance(soundSettings.MinDistance);
    source.SetMaxDistance(soundSettings.MaxDistance);
    if (Platform::SceneObject* follow = soundSettings.PlayOnObject.Get())
        source.GetTransform().SetParent(&follow->GetTransform(), false);
    // Comes after the parenting, so the zero offset is measured from the followed object and the
    // sound sits at its origin.
    source.GetTransform().SetLocalPosition({0, 0, 0});
    source.Play();
    return *this;
}

AudioStream& AudioStream::OnComplete(std::function<void()> callback) {
    if (callback) _onCompleteAction.push_back(std::move(callback));
    return *this;
}

AudioStream& AudioStream::SetVolume(float volume) {
    if (auto* s = _audioSource.Get()) s->SetVolume(volume);
    return *this;
}

void AudioStream::UpdateVolume(float volume) {
    if (auto* s = _audioSource.Get()) s->SetVolume(volume);
}

void AudioStream::Stop() {
    if (auto* s = _audioSource.Get()) s->Stop();
    Complete();
}

Core::PoolableElement* AudioStream::PoolableElement() {
    // A failed lookup is not remembered: the next call tries again, and Complete skips the return
    // when there is no element.
    if (!_poolableElement) _poolableElement = GetComponent<Core::PoolableElement>();
    return _poolableElement.Get();
}

void AudioStream::OnFrame() {
    if (!_isPlaying) return;
    Platform::AudioSource* source = _audioSource.Get();
    if (source && !source->IsPlaying()) Complete();
}

void AudioStream::Complete() {
    // Emptying _group first means the stream leaves it once; lock fails when the group has been
    // destroyed, and the removal is then skipped.
    if (auto group = std::exchange(_group, {}).lock()) (*group)->Remove(*this);
    // Callbacks run once; the list is cleared before they run so that one may start a new sound.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_onCompleteAction);
    for (auto& c : callbacks) c();
    // The list's memory is kept for the next sound unless a callback began a new list.
    callbacks.clear();
    if (_onCompleteAction.empty()) _onCompleteAction.swap(callbacks);
    _isPlaying = false;
    if (Core::PoolableElement* element = PoolableElement()) element->Return();
}

}  // namespace Core
