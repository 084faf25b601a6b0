#include "platform/particles/ParticleSystem.h"

#include "platform/render/RenderService.h"

#include "platform/loop/KeepRoom.h"
#include "platform/loop/Random.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"

#include <algorithm>
#include <cmath>

PLATFORM_REGISTER_TYPE(Platform::ParticleSystem);

namespace Platform {
namespace {
constexpr float Gravity = 9.81f;
}

void ParticleSystem::Play() {
    if (_isEmitting) return;
    _isPlaying = true;
    _isEmitting = true;
    _emissionTime = 0.f;
    _rateRemainder = 0.f;
}

void ParticleSystem::Stop(bool clear) {
    _isEmitting = false;
    if (clear) Clear();
    CheckStopped();
}

void ParticleSystem::Clear() {
    _particles.clear();
    _staleLooks = 0;
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0.f) seconds = 0.f;
    AgeParticles(seconds);
    if (_isEmitting) {
        float remaining = seconds;
        // Split the step at cycle ends so that a looping system fires each cycle's bursts.
        while (_isEmitting && remaining > 0.f) {
            const float room = std::max(0.f, _duration - _emissionTime);
            const float segment = std::min(remaining, room);
            const float from = _emissionTime;
            const bool windowEnds = segment >= room;
            if (segment <= 0.f && !windowEnds) break;
            EmitOverWindow(from, from + segment, windowEnds);
            _emissionTime += segment;
            remaining -= segment;
            if (windowEnds) {
                if (_looping && _duration > 0.f) {
                    _emissionTime = 0.f;
                } else {
                    _isEmitting = false;
                }
            }
        }
    }
    CheckStopped();
}

void ParticleSystem::EmitOverWindow(float from, float to, bool windowEnds) {
    // Bursts fire when their time falls in [from, to); the end of a window that does not loop
    // also takes bursts placed exactly at the duration.
    int count = 0;
    for (const ParticleBurst& burst : _bursts) {
        const bool inside = burst.Time >= from && (burst.Time < to || (windowEnds && !_looping && burst.Time <= to));
        if (inside) count += std::max(0, burst.Count);
    }
    if (_emissionRate > 0.f && to > from) {
        _rateRemainder += _emissionRate * (to - from);
        const float whole = std::floor(_rateRemainder);
        _rateRemainder -= whole;
        count += static_cast<int>(whole);
    }
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, _maxParticles - static_cast<int>(_particles.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    // A burst takes its room at once (the list keeps it for the next bursts) instead of doubling
    // again and again on its way; a steady stream still grows the list by doubling.
    KeepRoom(_particles, _particles.size() + static_cast<size_t>(count));
    const Vec3 origin = GetTransform().Position();
    const float directionLength = glm::length(_direction);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.Position =
            origin + (_shapeRadius > 0.f ? Random::OnUnitSphere() * (_shapeRadius * Random::Value()) : Vec3(0.f));
        Vec3 dir = Random::OnUnitSphere();
        if (directionLength > 1e-5f) {
            dir = _direction / directionLength + dir * _spread;
            const float len = glm::length(dir);
            dir = len > 1e-5f ? dir / len : _direction / directionLength;
        }
        p.Velocity = dir * _startSpeed;
        p.Lifetime = _startLifetime;
        p.Size = _startSize;
        p.StartColor = _randomStartColor ? Lerp(_startColor, _startColor2, Random::Value()) : _startColor;
        p.Color = p.StartColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::AgeParticles(float seconds) {
    if (_particles.empty()) return;
    const Vec3 gravity(0.f, -Gravity * _gravityModifier, 0.f);
    // Ages and moves the particles and drops the dead ones in one pass, keeping the order.
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.Age += seconds;
        p.Velocity += gravity * seconds;
        p.Position += p.Velocity * seconds;
        if (p.Age >= p.Lifetime) continue;
        if (kept != i) _particles[kept] = p;
        ++kept;
    }
    _particles.resize(kept);
    _staleLooks = kept;
}

void ParticleSystem::RefreshLooks() const {
    const size_t stale = std::min(_staleLooks, _particles.size());
    _staleLooks = 0;
    for (size_t i = 0; i < stale; ++i) {
        Particle& p = _particles[i];
        const float t = p.Lifetime > 0.f ? std::clamp(p.Age / p.Lifetime, 0.f, 1.f) : 1.f;
        p.Size = _startSize + (_endSize - _startSize) * t;
        p.Color = p.StartColor * (1.f - t) + _endColor * t;
    }
}

void ParticleSystem::CheckStopped() {
    if (_isPlaying && !_isEmitting && _particles.empty()) {
        _isPlaying = false;
        OnStopped.Raise();
    }
}

void ParticleSystem::OnEnable() {
    RenderService::Instance().Add(*this);
    if (_playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    // Deactivation ends the effect silently: a pooled effect put back to rest must not report a
    // second stop.
    Clear();
    _isEmitting = false;
    _isPlaying = false;
    if (RenderService* render = RenderService::Find()) render->Remove(*this);
}

int ParticleSystem::DrawLayer() const {
    return GetObject().Layer();
}

std::span<const ParticleQuad> ParticleSystem::DrawParticles() const {
    RefreshLooks();
    _drawQuads.clear();
    _drawQuads.reserve(_particles.size());
    for (const Particle& p : _particles) _drawQuads.push_back({p.Position, p.Size, p.Color, 0.f});
    return _drawQuads;
}

void ParticleSystem::OnFrame() {
    Simulate(Time::DeltaTime());
}

}  // namespace Platform
