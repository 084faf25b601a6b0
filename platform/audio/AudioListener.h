// AudioListener: the ears of the scene, put on the main camera's object. Positional sounds are
// heard from the last enabled listener; with none, from the main camera, and without a camera from
// the world origin facing +Z. The global listener volume scales every sound.
#pragma once

#include "platform/object/Component.h"

namespace Platform {

class AudioListener : public Component {
public:
    /// The global listener volume (0..1) of the live engine's audio service.
    [[nodiscard]] static float Volume();
    /// Sets the global listener volume, clamped to 0..1.
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
