// NavSurface: the navigation surface of the loaded level (a Recast navmesh) and the crowd that
// moves every NavAgent over it (DetourCrowd). An engine service: agents step in the physics steps.
// The level start calls BuildFromScene (or Build with its own triangles); until a surface exists,
// agents stand still and the service logs that once.
#pragma once

#include "platform/cache/Hasher.h"
#include "platform/loop/EngineService.h"
#include "platform/math/MathTypes.h"
#include "platform/nav/NavGeometry.h"
#include "platform/object/Layers.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

class NavAgent;
enum class NavPathStatus;

/// How carefully agents steer round each other; each step up samples more velocities and costs more.
enum class NavAvoidance { None, Low, Medium, Good, High };

/// Where and when the crowd's update runs.
enum class NavCrowdUpdate {
    /// In the physics step; its velocities reach the bodies in that same step.
    Inline,
    /// Started in the physics step; its velocities reach the bodies at the next crowd update.
    Deferred,
    /// As Deferred, computed on a worker thread meanwhile while the physics step and the frame go on.
    Worker,
};

/// How the crowd moves its agents. Chosen for a level at its start; see docs/physics.md.
struct NavCrowdSettings {
    /// The largest agent radius the crowd plans for (its neighbour grid and obstacle queries).
    float MaxAgentRadius = 1.f;
    /// Avoidance of the agents near the focus point (of every agent while there is no focus point).
    NavAvoidance Avoidance = NavAvoidance::Low;
    /// Avoidance of the agents farther than FarDistance from the focus point.
    NavAvoidance FarAvoidance = NavAvoidance::Low;
    /// Distance in units from the focus point beyond which FarAvoidance applies; 0 never applies it.
    float FarDistance = 0.f;
    /// The crowd is updated every this many physics steps (1 = every step) over the time of those
    /// steps together; between updates the bodies keep the velocities of the last update.
    int StepInterval = 1;
    /// Deferred and Worker give the same states step for step; see docs/physics.md.
    NavCrowdUpdate Update = NavCrowdUpdate::Inline;
    /// How far agents beyond FarDistance look round them for neighbours and walls, in their own
    /// radii (at least 2, so that touching agents still meet); the near agents look 12 radii.
    /// A shorter look costs less in a dense crowd and keeps them apart at shorter range.
    float FarQueryRadii = 12.f;
};

/// How a navigation surface is built. Lengths in world units, angles in degrees.
struct NavBuildSettings {
    float CellSize = 0.3f;
    float CellHeight = 0.2f;
    float AgentHeight = 2.f;
    float AgentRadius = 0.5f;
    float AgentMaxClimb = 0.4f;
    float AgentMaxSlope = 45.f;
    float RegionMinSize = 8.f;
    float RegionMergeSize = 20.f;
    float EdgeMaxLength = 12.f;
    float EdgeMaxError = 1.3f;
    float DetailSampleDistance = 6.f;
    float DetailSampleMaxError = 1.f;
    /// BuildFromScene: static colliders on these layers are ground; 0 means the layer named "Ground".
    uint32_t WalkableLayers = 0;
    /// BuildFromScene: static colliders on these layers block agents (default the "Default" layer).
    uint32_t ObstacleLayers = Layers::MaskOf(0);
    /// Agents the crowd holds before it grows.
    int MaxAgents = 256;
};

/// Where the present surface came from: built by Recast now, kept in memory from an earlier build
/// of the same input in this run, or read from the derived-data cache on disk (DerivedCache).
enum class NavSurfaceSource { Built, Memory, Disk };

class NavSurface final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Navigation; }
    NavSurface();
    ~NavSurface() override;
    NavSurface(const NavSurface&) = delete;
    NavSurface& operator=(const NavSurface&) = delete;

    /// The live engine's surface service, made on first use.
    [[nodiscard]] static NavSurface& Instance();

    /// Builds the surface from the active static colliders (no Rigidbody, not triggers) of every
    /// loaded scene on the walkable and obstacle layers. Returns false (and logs) when nothing
    /// walkable was found or Recast failed; the old surface is then kept.
    bool BuildFromScene(const NavBuildSettings& settings = {});
    /// Builds the surface from given world-space triangles. Same result rules as BuildFromScene.
    /// A surface made before from the same triangles and settings is taken instead of building it
    /// again: from memory when made in this run, else from the derived-data cache when one is set
    /// (a newly built one is written there); either is the very data a fresh build makes.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    /// The hash of a build's input (triangles, their kinds, the build settings, the navmesh format)
    /// that its surface is kept under in memory and in the derived-data cache ("nav").
    [[nodiscard]] static Hash128 InputKey(const NavGeometry& geometry, const NavBuildSettings& settings);
    /// Drops the surface (agents stand still until the next build).
    void Clear();
    [[nodiscard]] bool HasSurface() const;
    [[nodiscard]] int PolygonCount() const;
    /// The present surface's navmesh data (Detour's tile data as built), empty without a surface.
    [[nodiscard]] std::span<const std::byte> SurfaceData() const;
    /// Where the present surface came from (Built when there is none).
    [[nodiscard]] NavSurfaceSource SurfaceSource() const;

    /// The nearest point on the surface within `searchExtents` (half sizes) of `point`.
    [[nodiscard]] std::optional<Vec3> NearestPoint(Vec3 point, Vec3 searchExtents = {2, 4, 2}) const;
    /// The corner points of a straight path from `from` to `to`, empty when there is none.
    [[nodiscard]] std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const;

    /// The surface's polygon edges as world-space lines (outer edges brighter than inner ones).
    void CollectDebugLines(std::vector<DebugLine>& out) const;

    /// Replaces the crowd settings. A new MaxAgentRadius remakes the crowd (agents search afresh);
    /// bad values (radius not above 0, interval below 1) are refused with a logged error.
    void SetCrowdSettings(const NavCrowdSettings& settings);
    [[nodiscard]] const NavCrowdSettings& CrowdSettings() const { return _crowdSettings; }
    /// The point (the vehicle) that the far-avoidance distance is measured from; none by default.
    void SetFocusPoint(std::optional<Vec3> point) { _focus = point; }
    [[nodiscard]] std::optional<Vec3> FocusPoint() const { return _focus; }

    [[nodiscard]] int AgentCount() const { return static_cast<int>(_agents.size()) - _removedWhileStepping; }
    /// Moves every agent by one step of `seconds`: positions from their bodies, crowd update,
    /// velocities to their bodies. Called by the physics step.
    void StepAgents(float seconds);

    void StepPhysics(float stepSeconds) override { StepAgents(stepSeconds); }
    void Shutdown() override;

    // ---- used by NavAgent ----
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    [[nodiscard]] bool AgentHasPath(const NavAgent& agent) const;
    [[nodiscard]] bool AgentPathPending(const NavAgent& agent) const;
    [[nodiscard]] NavPathStatus AgentPathStatus(const NavAgent& agent) const;
    [[nodiscard]] Vec3 AgentVelocity(const NavAgent& agent) const;

    struct Impl;

private:
    void AddToCrowd(NavAgent& agent);
    void RemoveFromCrowd(NavAgent& agent);
    void RebuildCrowd(int capacity);
    void Search(NavAgent& agent);
    void ApplyAvoidance();
    void UpdateCrowd(float seconds);
    void PrepareAgents(float seconds);
    void ApplyVelocities();
    void CarryVelocities(float seconds);
    /// Waits for a crowd update running on the worker; every use of the crowd goes through it.
    void JoinCrowd() const;
    void CompactAgents();

    std::unique_ptr<Impl> _impl;
    // Agents in joining order. While a step walks the list, leaving agents leave a null behind
    // (removed when the step ends), so that the walk needs no copy of the list.
    std::vector<NavAgent*> _agents;
    bool _stepping = false;
    int _removedWhileStepping = 0;
    NavCrowdSettings _crowdSettings;
    std::optional<Vec3> _focus;
    int _stepsSinceUpdate = 0;
    float _pendingSeconds = 0.f;
    bool _warnedNoSurface = false;
};

}  // namespace Platform
