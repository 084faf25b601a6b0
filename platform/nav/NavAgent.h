// NavAgent: walks its object over the navigation surface towards a destination. Each physics step
// it sets the horizontal velocity of its Rigidbody towards the next corner of its path (the
// vertical velocity, and so gravity, is left alone); an object without a Rigidbody is moved
// directly. Many agents share one crowd, which keeps them from walking through each other.
//
// Path searches happen when a destination is first given, and afterwards when the destination
// has moved and at least the repath interval has passed since the last search. OnBeforePathSearch
// is raised just before each search, so a handler may still change the destination searched.
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <optional>

namespace Platform {

class NavSurface;
class Rigidbody;

/// Where an agent's path search stands.
enum class NavPathStatus {
    /// No destination, or not on a surface.
    None,
    /// A search has been asked for and not yet answered.
    Pending,
    /// The path reaches the destination.
    Complete,
    /// The destination cannot be reached; the path ends at the nearest reachable point.
    Partial,
    /// No path: the destination is off the surface, or the search failed.
    Failed,
};

class NavAgent : public Component {
public:
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_speed", &NavAgent::_speed)
            .Field("_acceleration", &NavAgent::_acceleration)
            .Field("_radius", &NavAgent::_radius)
            .Field("_height", &NavAgent::_height)
            .Field("_repathInterval", &NavAgent::_repathInterval)
            .Field("_isStopped", &NavAgent::_isStopped);
    }

    /// Where the agent is going, if anywhere.
    [[nodiscard]] std::optional<Vec3> Destination() const { return _destination; }
    /// Sets the destination (world point); the path to it is searched as described above.
    void SetDestination(Vec3 destination);
    /// Forgets the destination and the path; the agent stands.
    void ResetPath();
    /// Maximum speed in units per second.
    [[nodiscard]] float MaxSpeed() const { return _speed; }
    void SetMaxSpeed(float speed);
    /// A stopped agent keeps its destination and path but does not move (nor touch its body).
    [[nodiscard]] bool IsStopped() const { return _isStopped; }
    void SetStopped(bool stopped);
    /// Seconds between path searches towards a moving destination.
    [[nodiscard]] float RepathInterval() const { return _repathInterval; }
    void SetRepathInterval(float seconds);
    /// Radius in units that the crowd keeps clear of other agents. Values above the crowd's
    /// MaxAgentRadius setting are allowed, but neighbours are then only seen within that radius.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Height in units (for the crowd's overlap tests).
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);
    /// Maximum change of velocity in units per second squared.
    [[nodiscard]] float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);

    /// True once a path search has found a path (it may end short of an unreachable destination).
    [[nodiscard]] bool HasPath() const;
    /// True while a requested path is still being searched.
    [[nodiscard]] bool PathPending() const;
    /// Whether the last search found a whole path, a partial one or none.
    [[nodiscard]] NavPathStatus PathStatus() const;
    /// The velocity the agent wants this step, in units per second.
    [[nodiscard]] Vec3 DesiredVelocity() const;
    /// How many path searches this agent has made.
    [[nodiscard]] int SearchCount() const { return _searchCount; }

    /// Raised just before each path search.
    Event<> OnBeforePathSearch;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSurface;

    float _speed = 3.5f;
    float _acceleration = 8.f;
    float _radius = 0.5f;
    float _height = 2.f;
    float _repathInterval = 0.5f;
    bool _isStopped = false;

    std::optional<Vec3> _destination;
    std::optional<Vec3> _searched;  // the destination of the last search
    float _sinceSearch = 0.f;
    int _searchCount = 0;
    bool _paramsDirty = true;
    bool _searchFailed = false;  // the last destination was off the surface
    bool _far = false;           // beyond the surface's far distance from its focus point
    Ref<Rigidbody> _body;        // the sibling body, looked up again only while missing
    Vec3 _velocity{0, 0, 0};     // the crowd's velocity as last applied
    bool _moving = false;        // walking towards a target at the last applied update

    NavSurface* _surface = nullptr;
    int32_t _listSlot = -1;
    int32_t _crowdIndex = -1;
};

}  // namespace Platform
