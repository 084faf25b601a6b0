// ParticlePoolableElement: the returning component of pooled particle effects. It gives the clone
// back to its pool when the particle system on the clone reports that it has stopped.
#pragma once

#include "core/runtime/pools/PoolableElement.h"

namespace Platform {
class ParticleSystem;
}

namespace Core {

class ParticlePoolableElement : public PoolableElement {
public:
    static void Reflect(Platform::TypeBuilder& b) { PoolableElement::Reflect(b); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnParticlesStopped();

    Platform::Ref<Platform::ParticleSystem> _particles;
};

}  // namespace Core
