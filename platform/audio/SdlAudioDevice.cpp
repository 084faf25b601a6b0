/*
 * Lets SDL pull stereo float samples from the mixer on its audio thread, through Callback. SDL
 * opens a device paused, so Open yields a silent one until Start hands over the mixer and unpauses
 * it. Close ends the callbacks before it clears the mixer pointer, and the destructor goes through
 * Close first.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <cstring>

namespace Platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int preferredRate, std::string& error) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    device->_subsystemUp = true;
    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer for every callback; moving the unique_ptr out to the caller does
    // not move the object it points to.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->_device == 0) {
        error = SDL_GetError();
        return nullptr;  // the destructor shuts the subsystem down again
    }
    // Only the rate may differ from the request, so SDL converts format and channels itself and
    // Callback can count on stereo floats.
    device->_sampleRate = have.freq;
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
    if (_subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Start(Mixer& mixer) {
    // The lock keeps the callback from running while the pointer changes.
    SDL_LockAudioDevice(_device);
    _mixer = &mixer;
    SDL_UnlockAudioDevice(_device);
    SDL_PauseAudioDevice(_device, 0);
}

void SdlAudioDevice::Close() {
    if (_device == 0) return;
    // Closing waits for a running callback to return, so the mixer is free afterwards.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    _mixer = nullptr;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // The length is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
    const int frames = length / int(2 * sizeof(float));
    if (!device->_mixer) {
        std::memset(stream, 0, size_t(length));
        return;
    }
    device->_mixer->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Platform
