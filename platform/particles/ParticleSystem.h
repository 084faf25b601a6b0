// ParticleSystem: a simulated cloud of short-lived particles (effects such as blood, sparks, money
// bursts). The simulation runs headless on game time; the renderer reads Particles() to draw them.
// Emission lasts Duration seconds (or repeats when looping) at EmissionRate per second plus bursts
// at fixed times. When emission has ended and the last particle has died, OnStopped is raised once.
#pragma once

#include "platform/loop/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/render/ParticleDrawSource.h"

#include <span>
#include <vector>

namespace Platform {

/// A number of particles emitted at once, `Time` game seconds after the emission window opens.
struct ParticleBurst {
    float Time = 0.f;
    int Count = 10;

    static void Reflect(TypeBuilder& b) {
        b.Field("Time", &ParticleBurst::Time);
        b.Field("Count", &ParticleBurst::Count);
    }
};

/// One live particle, in world space.
struct Particle {
    Vec3 Position{0.f};
    Vec3 Velocity{0.f};
    /// Seconds since emission; the particle dies when it reaches Lifetime.
    float Age = 0.f;
    float Lifetime = 1.f;
    /// Diameter in world units.
    float Size = 0.1f;
    Rgba Color;
    /// The colour it was emitted with; the colour goes from it to the system's end colour.
    Rgba StartColor;
};

class ParticleSystem : public Component, public ParticleDrawSource {
public:
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_playOnEnable", &ParticleSystem::_playOnEnable);
        b.Field("_looping", &ParticleSystem::_looping);
        b.Field("_duration", &ParticleSystem::_duration);
        b.Field("_emissionRate", &ParticleSystem::_emissionRate);
        b.Field("_bursts", &ParticleSystem::_bursts);
        b.Field("_startLifetime", &ParticleSystem::_startLifetime);
        b.Field("_startSpeed", &ParticleSystem::_startSpeed);
        b.Field("_startSize", &ParticleSystem::_startSize);
        b.Field("_endSize", &ParticleSystem::_endSize);
        b.Field("_startColor", &ParticleSystem::_startColor);
        b.Field("_endColor", &ParticleSystem::_endColor);
        b.Field("_randomStartColor", &ParticleSystem::_randomStartColor);
        b.Field("_startColor2", &ParticleSystem::_startColor2);
        b.Field("_direction", &ParticleSystem::_direction);
        b.Field("_spread", &ParticleSystem::_spread);
        b.Field("_shapeRadius", &ParticleSystem::_shapeRadius);
        b.Field("_gravityModifier", &ParticleSystem::_gravityModifier);
        b.Field("_maxParticles", &ParticleSystem::_maxParticles);
    }

    /// Raised once when a played system has stopped emitting and its last particle has died (or
    /// Stop cleared them). Not raised when the system is cleared by deactivation.
    Event<> OnStopped;

    /// Opens the emission window from its start. Does nothing while the system is emitting.
    void Play();
    /// Ends emission; live particles finish their lifetime unless `clear` removes them at once.
    void Stop(bool clear = false);
    /// Removes every live particle without stopping emission.
    void Clear();
    /// Advances the simulation by `seconds` of game time (the frame does this with the frame's delta).
    void Simulate(float seconds);

    /// True from Play until the stopped notification.
    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }
    /// True while the emission window is open.
    [[nodiscard]] bool IsEmitting() const { return _isEmitting; }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// The live particles, for drawing. Valid until the next Simulate, Play, Stop or Clear.
    [[nodiscard]] std::span<const Particle> Particles() const {
        RefreshLooks();
        return _particles;
    }
    /// The live particles as camera-facing quads for the renderer (built when asked).
    [[nodiscard]] std::span<const ParticleQuad> DrawParticles() const override;
    /// The layer of the system's object.
    [[nodiscard]] int DrawLayer() const override;
    /// Game seconds since the current emission cycle began.
    [[nodiscard]] float EmissionTime() const { return _emissionTime; }

    // Authored values, for code that builds effects and for the debug view.
    [[nodiscard]] float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    [[nodiscard]] bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    [[nodiscard]] float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    [[nodiscard]] float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    [[nodiscard]] bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    [[nodiscard]] int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count; }
    [[nodiscard]] const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    void SetStartSize(float size) {
        RefreshLooks();
        _startSize = size;
    }
    void SetEndSize(float size) {
        RefreshLooks();
        _endSize = size;
    }
    void SetColors(Rgba start, Rgba end) {
        RefreshLooks();
        _startColor = start;
        _endColor = end;
        _randomStartColor = false;
    }
    /// Each new particle starts with a colour picked at random between `a` and `b` (a uniform mix
    /// of the two); the end colour stays. Existing particles keep theirs.
    void SetStartColorBetween(Rgba a, Rgba b) {
        _startColor = a;
        _startColor2 = b;
        _randomStartColor = true;
    }
    /// Every new particle starts with this one colour again.
    void SetStartColor(Rgba color) {
        _startColor = color;
        _randomStartColor = false;
    }
    [[nodiscard]] Rgba StartColor() const { return _startColor; }
    [[nodiscard]] Rgba EndColor() const { return _endColor; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Emit(int count);
    void EmitOverWindow(float from, float to, bool windowEnds);
    void AgeParticles(float seconds);
    // Gives the particles aged since they were last read the size and colour of their age.
    void RefreshLooks() const;
    void CheckStopped();

    bool _playOnEnable = true;
    bool _looping = false;
    float _duration = 1.f;
    float _emissionRate = 0.f;
    std::vector<ParticleBurst> _bursts;
    float _startLifetime = 1.f;
    float _startSpeed = 1.f;
    float _startSize = 0.1f;
    float _endSize = 0.1f;
    Rgba _startColor = Rgba::White();
    Rgba _endColor = Rgba::White();
    /// When set, start colours are picked between _startColor and _startColor2.
    bool _randomStartColor = false;
    Rgba _startColor2 = Rgba::White();
    /// Main emission direction; zero emits in every direction.
    Vec3 _direction{0.f};
    /// 0 emits along _direction only, 1 spreads over a hemisphere around it.
    float _spread = 0.5f;
    float _shapeRadius = 0.f;
    float _gravityModifier = 0.f;
    int _maxParticles = 1000;

    // Mutable for the sizes and colours, which are worked out only when someone reads them.
    mutable std::vector<Particle> _particles;
    // How many particles from the front were aged without their size and colour following.
    mutable size_t _staleLooks = 0;
    mutable std::vector<ParticleQuad> _drawQuads;
    bool _isPlaying = false;
    bool _isEmitting = false;
    float _emissionTime = 0.f;
    float _rateRemainder = 0.f;
};

}  // namespace Platform
