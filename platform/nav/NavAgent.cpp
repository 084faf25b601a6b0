/*
 * Holds an agent's settings and destination and passes its questions on to the surface it has
 * joined. The setters clamp a value, store it and, where the crowd needs to know, mark the
 * parameters dirty; the surface copies them in while preparing its next crowd update, so they can
 * be set before joining one. Without a surface the queries answer false, None or zero.
 */
#include "platform/nav/NavAgent.h"

#include "platform/nav/NavSurface.h"

#include <algorithm>

namespace Platform {

void NavAgent::SetDestination(Vec3 destination) {
    _destination = destination;
}

void NavAgent::ResetPath() {
    _destination.reset();
    _searched.reset();
    // Leaving and joining the crowd drops its path.
    if (_surface) {
        // RemoveAgent clears _surface, so the pointer is kept here for joining again.
        NavSurface* surface = _surface;
        surface->RemoveAgent(*this);
        surface->AddAgent(*this);
    }
}

void NavAgent::SetMaxSpeed(float speed) {
    speed = std::max(speed, 0.f);
    if (speed == _speed) return;
    _speed = speed;
    _paramsDirty = true;
}

void NavAgent::SetRadius(float radius) {
    // The floor keeps the ranges that the surface derives by multiplying the radius above zero.
    radius = std::max(radius, 0.01f);
    if (radius == _radius) return;
    _radius = radius;
    _paramsDirty = true;
}

void NavAgent::SetHeight(float height) {
    height = std::max(height, 0.01f);
    if (height == _height) return;
    _height = height;
    _paramsDirty = true;
}

void NavAgent::SetAcceleration(float acceleration) {
    acceleration = std::max(acceleration, 0.f);
    if (acceleration == _acceleration) return;
    _acceleration = acceleration;
    _paramsDirty = true;
}

void NavAgent::SetStopped(bool stopped) {
    if (stopped == _isStopped) return;
    _isStopped = stopped;
    _paramsDirty = true;
}

void NavAgent::SetRepathInterval(float seconds) {
    // Zero lets a moving destination be searched at every crowd update.
    _repathInterval = std::max(seconds, 0.f);
}

bool NavAgent::HasPath() const {
    return _surface && _surface->AgentHasPath(*this);
}

bool NavAgent::PathPending() const {
    return _surface && _surface->AgentPathPending(*this);
}

NavPathStatus NavAgent::PathStatus() const {
    return _surface ? _surface->AgentPathStatus(*this) : NavPathStatus::None;
}

Vec3 NavAgent::DesiredVelocity() const {
    if (!_surface || _isStopped) return {0, 0, 0};
    return _surface->AgentVelocity(*this);
}

void NavAgent::OnEnable() {
    NavSurface::Instance().AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (_surface) _surface->RemoveAgent(*this);
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::NavAgent);
