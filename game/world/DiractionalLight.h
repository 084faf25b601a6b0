// DiractionalLight: marks a directional light. Only the world's own light stays: a light authored
// into a level scene (for editing that level alone) removes itself when the level plays in the world.
#pragma once

#include "platform/object/Component.h"

namespace Crushline {

class DiractionalLight : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Destroys its own scene object unless it is the world's light.
    void OnStart() override;
};

}  // namespace Crushline
