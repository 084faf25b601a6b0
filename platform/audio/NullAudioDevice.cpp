/*
 * Turns each frame's real time into a whole number of mixer frames and carries the remaining
 * fraction into the next call, so rounding does not build up into drift.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

NullAudioDevice::NullAudioDevice(int sampleRate, bool keepOutput)
    : _sampleRate(sampleRate > 0 ? sampleRate : 48000), _keepOutput(keepOutput) {}

void NullAudioDevice::EndFrame(float realSeconds) {
    if (!_mixer) return;
    const double exact = _carry + double(std::max(realSeconds, 0.f)) * _sampleRate;
    // The small addition rescues a product just below a whole number. At 22050 Hz, two frames of
    // 0.25 s (5512.5 each) render 5512, then 5513.
    const double whole = std::floor(exact + 1e-6);
    _carry = std::max(0.0, exact - whole);
    const int frames = int(whole);
    if (!_keepOutput) {
        _mixer->Render(nullptr, frames);
        return;
    }
    _output.resize(size_t(frames) * 2);
    _mixer->Render(_output.data(), frames);
}

}  // namespace Platform
