/*
 * Ties the life of a pooled clone to its particle system: OnCreate finds the system and subscribes
 * to its stop event, the event calls the inherited Return, and OnDestroy unsubscribes. The base
 * OnCreate must still run, as it records the scale that Return restores.
 */
#include "core/runtime/pools/ParticlePoolableElement.h"

#include "platform/object/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

PLATFORM_REGISTER_TYPE(Core::ParticlePoolableElement);

namespace Core {

void ParticlePoolableElement::OnCreate() {
    PoolableElement::OnCreate();
    Platform::ParticleSystem* particles = GetComponent<Platform::ParticleSystem>();
    if (!particles) particles = GetObject().GetComponentInChildren<Platform::ParticleSystem>(true);
    _particles = particles;
    if (particles) particles->OnStopped.Subscribe(this, &ParticlePoolableElement::OnParticlesStopped);
}

void ParticlePoolableElement::OnDestroy() {
    // The particle system can be gone before this component, so the reference is resolved first.
    if (Platform::ParticleSystem* particles = _particles.Get())
        particles->OnStopped.Unsubscribe(this, &ParticlePoolableElement::OnParticlesStopped);
}

void ParticlePoolableElement::OnParticlesStopped() {
    Return();
}

}  // namespace Core
