// Navigation costs: the engine's agent step (NavAgents driving Rigidbodies over a crowd) against
// raw DetourCrowd updates of the same crowd, with N agents chasing a moving target on a 100 x 100
// level with 50 box obstacles; and the navmesh build time of that level.
#include "bench/Results.h"
#include "bench/SideBySide.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#include <glm/geometric.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr float Step = 0.02f;
constexpr float Half = 50.f;
constexpr int Obstacles = 50;
// Least time in seconds between two path requests of one raw agent, once it has made its first.
constexpr float Repath = 0.5f;

struct Box {
    Vec3 Centre, HalfSize;
};

// 50 boxes scattered by a fixed sequence, keeping the middle free.
std::vector<Box> ObstacleBoxes() {
    std::vector<Box> out;
    // The seed is fixed, so every call returns the same boxes. The raw level and the engine scene
    // each call this function and rely on that to match.
    uint32_t s = 12345;
    auto next = [&] {
        // Unsigned overflow wraps modulo 2^32, which is the modulus of this linear congruential
        // generator.
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits and scales the upper 24 to [0, 1). A float holds 24 significant
        // bits, so the largest value, 16777215 / 16777216, is still exact and never rounds up to
        // 1.
        return float(s >> 8) / float(1u << 24);
    };
    while (int(out.size()) < Obstacles) {
        // Centres fall within 44 units of the middle on each axis. With half sizes of at most 2.5
        // the boxes end by 46.5, inside the ground's edge at 50. Height 1 with half height 1
        // stands them on y = 0. Braces fix the order of the draws: x before z.
        Vec3 c{(next() * 2 - 1) * (Half - 6), 1, (next() * 2 - 1) * (Half - 6)};
        // A box is rejected only when both coordinates are within 8, so one at x = 0, z = 20
        // stays. A rejected try has used up two draws, and the loop goes on until 50 are accepted.
        if (std::fabs(c.x) < 8 && std::fabs(c.z) < 8) continue;
        out.push_back({c, {1 + next() * 1.5f, 1, 1 + next() * 1.5f}});
    }
    return out;
}

const std::array<Vec3, 4> GroundVerts{Vec3{-Half, 0, -Half}, Vec3{Half, 0, -Half}, Vec3{Half, 0, Half},
                                      Vec3{-Half, 0, Half}};
// Wound so that both normals point up: for 0, 2, 1 the edges (100, 0, 100) and (100, 0, 0) have a
// cross product along +y.
const std::array<int32_t, 6> GroundIdx{0, 2, 1, 0, 3, 2};

// Feeds the raw crowd and both sides of the build benchmark. The engine crowd sets up colliders
// from the same vertices and boxes instead, so a change to the level's shape here has to be made
// there too.
NavGeometry LevelGeometry() {
    NavGeometry g;
    g.Add(GroundVerts, GroundIdx, true);
    for (const Box& b : ObstacleBoxes()) g.AddBox(Mat4(1.f), b.Centre, b.HalfSize, false);
    return g;
}

Vec3 TargetAt(int step) {
    // 0.05 radians per second on a circle of radius 30 is 1.5 units per second, slower than the
    // raw agents' top speed of 3.5. A lap takes about 6283 steps.
    const float a = float(step) * Step * 0.05f;
    return {std::cos(a) * 30.f, 0, std::sin(a) * 30.f};
}

Vec3 AgentStart(int i, int n) {
    // Smallest square grid that holds n agents. For n = 200 the side is 15 and the spacing 5.33,
    // so agent 17 lands in column 2, row 1, at about (-29.3, 0, -34.7).
    const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    const float spacing = 80.f / float(side);
    return {(i % side) * spacing - 40.f, 0, (i / side) * spacing - 40.f};
}

// ---- raw Recast/Detour, configured as the engine's defaults

struct RawNav {
    dtNavMesh* Mesh = nullptr;
    dtNavMeshQuery* Query = nullptr;
    // The query refers to the mesh, so it is released first.
    ~RawNav() {
        dtFreeNavMeshQuery(Query);
        dtFreeNavMesh(Mesh);
    }
};

// Runs Recast's single-tile pipeline: voxels, filters, regions, contours, polygons, detail
// heights, then a Detour tile. Each stage reads the output of the one before, so the order is
// fixed.
std::unique_ptr<RawNav> RawBuild(const NavGeometry& g) {
    const NavBuildSettings s;
    std::vector<float> verts;
    for (Vec3 v : g.Vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris(g.Indices.begin(), g.Indices.end());
    const int nv = int(g.Vertices.size()), nt = int(g.TriangleCount());
    // Triangles left at the null area are still rasterized as solid, so the boxes cut holes in the
    // walkable ground instead of vanishing.
    std::vector<unsigned char> areas(size_t(nt), RC_NULL_AREA);
    for (int t = 0; t < nt; ++t)
        if (g.Walkable[size_t(t)]) areas[size_t(t)] = RC_WALKABLE_AREA;
    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
    // rounding never lets an agent through a tighter gap or up a higher step than its settings
    // allow. With cells 0.2 high, a climb of 0.5 would become 2 cells.
    cfg.walkableHeight = int(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.EdgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.EdgeMaxError;
    // The settings are side lengths in cells while Recast wants areas in cells, hence the squares:
    // a side of 8 would mean 64 cells.
    cfg.minRegionArea = int(s.RegionMinSize * s.RegionMinSize);
    cfg.mergeRegionArea = int(s.RegionMergeSize * s.RegionMergeSize);
    // Six is also the most vertices Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * s.DetailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.DetailSampleMaxError;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    // This filter can make spans walkable again, so it runs before the ledge and headroom filters,
    // which then have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    // Shrinks the walkable area by the agent's radius before regions are cut, so an agent's centre
    // may go right up to a polygon's edge without its body entering a wall.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The watershed partitioning in rcBuildRegions needs this distance field.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm);
    rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm);
    for (int i = 0; i < pm->npolys; ++i) {
        // Detour filters test polygon flags, and the default filter passes a polygon only if some
        // flag is set, so each one gets flag 1. Area 0 replaces Recast's walkable id as the index
        // into the filter's area costs.
        if (pm->areas[i] == RC_WALKABLE_AREA) pm->areas[i] = 0;
        pm->flags[i] = 1;
    }
    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    // Detour takes the agent's size in world units here, unlike the cell counts in cfg.
    p.walkableHeight = s.AgentHeight;
    p.walkableRadius = s.AgentRadius;
    p.walkableClimb = s.AgentMaxClimb;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    auto nav = std::make_unique<RawNav>();
    nav->Mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the tile buffer to the mesh, which frees it along with itself;
    // nothing else here may free it.
    nav->Mesh->init(data, size, DT_TILE_FREE_DATA);
    nav->Query = dtAllocNavMeshQuery();
    nav->Query->init(nav->Mesh, 4096);
    // The tile has its own copy of the polygon and detail data, so the intermediate stages can go.
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pm);
    rcFreePolyMeshDetail(dm);
    return nav;
}

struct RawCrowd {
    std::unique_ptr<RawNav> Nav;
    dtCrowd* Crowd = nullptr;
    dtQueryFilter Filter;
    struct Agent {
        int Index = -1;
        bool Searched = false;
        Vec3 Last{0};
        float Since = 0;
    };
    std::vector<Agent> Agents;

    RawCrowd(const NavGeometry& g, int n) : Nav(RawBuild(g)) {
        Crowd = dtAllocCrowd();
        Crowd->init(n, 1.f, Nav->Mesh);
        dtObstacleAvoidanceParams avoid;
        // Starts from Detour's defaults for profile 0, so the fields not set below keep their
        // values. The agents' zeroed parameters select this same profile.
        std::memcpy(&avoid, Crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 1;
        Crowd->setObstacleAvoidanceParams(0, &avoid);
        for (int i = 0; i < n; ++i) {
            dtCrowdAgentParams p{};
            p.radius = 0.5f;
            p.height = 2.f;
            p.maxAcceleration = 8.f;
            p.maxSpeed = 3.5f;
            // Twelve agent radii for neighbours and walls, and thirty below for shortening the
            // path.
            p.collisionQueryRange = 6.f;
            p.pathOptimizationRange = 15.f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            p.separationWeight = 2.f;
            Vec3 at = AgentStart(i, n);
            const float pos[3] = {at.x, at.y, at.z};
            // Only Index is given; the other fields take their defaults, so a new agent counts as
            // not yet searched. addAgent returns -1 when it has no free slot, and later code skips
            // such an agent.
            Agents.push_back({Crowd->addAgent(pos, &p)});
        }
    }
    // This body runs before the members are destroyed, so the crowd goes while the navmesh it uses
    // still exists.
    ~RawCrowd() { dtFreeCrowd(Crowd); }
    [[nodiscard]] double MeanSpeed() const {
        double sum = 0;
        for (const Agent& a : Agents) sum += a.Index < 0 ? 0.0 : dtVlen(Crowd->getAgent(a.Index)->vel);
        return sum / double(Agents.size());
    }

    // Requests a path at once for an agent that has none, then again only when the target has
    // moved and Repath seconds have passed. As all agents start together, their requests fall on
    // the same step, about every 25th, and make that step dearer than the rest.
    void StepOnce(Vec3 target) {
        static const float ext[3] = {2, 4, 2};
        for (Agent& a : Agents) {
            a.Since += Step;
            const bool moved = a.Searched && (target.x != a.Last.x || target.z != a.Last.z);
            if (a.Index < 0 || !(!a.Searched || (moved && a.Since >= Repath))) continue;
            const float t[3] = {target.x, target.y, target.z};
            dtPolyRef ref = 0;
            float nearest[3];
            // Snaps the target to the navmesh within 2 units sideways and 4 up or down. If no
            // polygon is found ref stays 0 and the agent keeps its old target, but the attempt
            // still restarts its waiting time.
            Nav->Query->findNearestPoly(t, ext, &Filter, &ref, nearest);
            if (ref) Crowd->requestMoveTarget(a.Index, ref, nearest);
            a.Searched = true;
            a.Last = target;
            a.Since = 0;
        }
        Crowd->update(Step, nullptr);
    }
};

// ---- the engine side

struct EngineCrowd {
    // Initialized before the constructor's body, which creates scene objects and so needs a
    // running engine. The pointers in Agents are borrowed from those objects.
    std::unique_ptr<Engine> E = std::make_unique<Engine>();
    std::vector<NavAgent*> Agents;

    explicit EngineCrowd(int n) {
        Time::SetFixedDeltaTime(Step);
        SceneObject& ground = SceneObject::Create("Ground");
        ground.SetLayer(Layers::NameToLayer("Ground"));
        ground.AddComponent<MeshCollider>().SetMesh(GroundVerts, GroundIdx);
        for (const Box& b : ObstacleBoxes()) {
            SceneObject& o = SceneObject::Create("Obstacle");
            o.GetTransform().SetPosition(b.Centre);
            // The collider takes full sizes, while Box stores half sizes.
            o.AddComponent<BoxCollider>().SetSize(b.HalfSize * 2.f);
        }
        // Called once the ground and obstacles exist but before any zombie does, so the crowd's
        // own capsules cannot become part of the level.
        NavSurface::Instance().BuildFromScene();
        const int bot = Layers::NameToLayer("Bot");
        for (int i = 0; i < n; ++i) {
            SceneObject& o = SceneObject::Create("Zombie");
            o.SetLayer(bot);
            o.GetTransform().SetPosition(AgentStart(i, n));
            // The object's origin is at ground level, so the capsule is lifted by 1 to stand on
            // it.
            o.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
            o.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
            Agents.push_back(&o.AddComponent<NavAgent>());
        }
    }
    // The timed part: destinations and the agents' step.
    void StepAgents(Vec3 target) {
        // Sets the destination on every step, even when it has hardly changed, so the timing
        // includes the cost of these calls.
        for (NavAgent* a : Agents) a->SetDestination(target);
        NavSurface::Instance().StepAgents(Step);
    }
    [[nodiscard]] double MeanSpeed() const {
        double sum = 0;
        // Averages the velocity the agents ask for, not that of their bodies; the raw side
        // averages the velocity Detour gave its agents.
        for (const NavAgent* a : Agents) sum += glm::length(a->DesiredVelocity());
        return sum / double(Agents.size());
    }
    // Untimed: the bodies move.
    void StepBodies() {
        // Steps physics directly instead of running a whole engine frame, which keeps it apart
        // from the timed agent step.
        PhysicsWorld& w = PhysicsWorld::Instance();
        w.StepPhysics(Step);
        w.AfterPhysicsStep();
    }
};

void BM_AgentsStepRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineCrowd engine(n);
    RawCrowd raw(LevelGeometry(), n);
    int step = 0;
    // Half a second of warm-up gets first path requests and acceleration out of the way. The timed
    // loop carries on from the same step, so the target does not jump.
    for (; step < 25; ++step) {
        engine.StepAgents(TargetAt(step));
        engine.StepBodies();
        raw.StepOnce(TargetAt(step));
    }
    Bench::SideBySide timing;
    for (auto _ : state) {
        const Vec3 target = TargetAt(step++);
        timing.Round([&] { engine.StepAgents(target); }, [&] { raw.StepOnce(target); });
        engine.StepBodies();  // moves the bodies; not part of the agent step being compared
    }
    const double engineMs = timing.EngineMs();
    const double rawMs = timing.ReferenceMs();
    // The benchmark's own time spans both sides and the body step, so the separate costs are
    // reported as counters.
    state.counters["engine_ms"] = engineMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = engineMs / rawMs;
    // Both crowds should be on the move: the mean speed of their agents at the end.
    state.counters["engine_speed"] = engine.MeanSpeed();
    state.counters["raw_speed"] = raw.MeanSpeed();
    const std::string suffix = "_N" + std::to_string(n);
    Bench::Record("agents_engine_ms" + suffix, engineMs);
    Bench::Record("agents_raw_ms" + suffix, rawMs);
    Bench::Record("agents_ratio" + suffix, engineMs / rawMs);
}
BENCHMARK(BM_AgentsStepRatio)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The crowd settings a level of a thousand zombies plays with: the crowd updated every second
// physics step, and agents more than 25 units from the vehicle steering without avoidance and
// looking four radii round them for neighbours and walls.
NavCrowdSettings TunedCrowd() {
    NavCrowdSettings s;
    s.StepInterval = 2;
    s.FarDistance = 25.f;
    s.FarAvoidance = NavAvoidance::None;
    s.FarQueryRadii = 4.f;
    return s;
}

// Mean agent-step milliseconds of one fresh crowd over `steps` physics steps after a warm-up.
double AgentStepMs(int n, const NavCrowdSettings& settings, int steps) {
    // The scene lives only for this call, so a default and a tuned crowd never exist together. The
    // settings are applied before the first step, and the warm-up already runs under them.
    EngineCrowd crowd(n);
    NavSurface::Instance().SetCrowdSettings(settings);
    int step = 0;
    auto once = [&] {
        const Vec3 target = TargetAt(step++);
        // The target plays the vehicle's part as the point that far agents are measured from. It
        // is set for default settings too, so both variants make the same calls.
        NavSurface::Instance().SetFocusPoint(target);
        crowd.StepAgents(target);
    };
    for (int i = 0; i < 24; ++i) {
        once();
        crowd.StepBodies();
    }
    std::chrono::steady_clock::duration total{};
    for (int i = 0; i < steps; ++i) {
        // Only the agent step lies between the two clock readings; the bodies move after the
        // second.
        const auto t0 = std::chrono::steady_clock::now();
        once();
        total += std::chrono::steady_clock::now() - t0;
        crowd.StepBodies();
    }
    // Averages over all steps, including those on which the crowd is not updated. At an interval
    // of 2, a run of 100 steps spreads the cost of 50 updates over 100.
    return std::chrono::duration<double, std::milli>(total).count() / steps;
}

// The tuned crowd's agent step against the default one's on the same scene, alternating fresh
// crowds so that machine load falls on both alike.
void BM_AgentsTunedVsDefault(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double defaultMs = 0, tunedMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        defaultMs += AgentStepMs(n, {}, 100);
        tunedMs += AgentStepMs(n, TunedCrowd(), 100);
        ++rounds;
    }
    defaultMs /= rounds;
    tunedMs /= rounds;
    state.counters["default_ms"] = defaultMs;
    state.counters["tuned_ms"] = tunedMs;
    const std::string suffix = "_N" + std::to_string(n);
    Bench::Record("agents_default_ms" + suffix, defaultMs);
    Bench::Record("agents_tuned_ms" + suffix, tunedMs);
    // Below 1 means the tuned crowd is cheaper.
    Bench::Record("agents_tuned_vs_default" + suffix, tunedMs / defaultMs);
}
BENCHMARK(BM_AgentsTunedVsDefault)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_NavmeshBuild(benchmark::State& state) {
    // Keeps an engine alive for the NavSurface calls below, though no scene is created.
    Engine engine;
    const NavGeometry level = LevelGeometry();
    Bench::SideBySide timing;
    int polygons = 0;
    for (auto _ : state) {
        timing.Round([&] { NavSurface::Instance().Build(level); },
                     [&] {
                         // The raw mesh is also freed inside the timed call, so its release counts
                         // towards the raw time.
                         auto raw = RawBuild(level);
                         benchmark::DoNotOptimize(raw.get());
                     });
        polygons = NavSurface::Instance().PolygonCount();
    }
    const double engineMs = timing.EngineMs();
    const double rawMs = timing.ReferenceMs();
    state.counters["engine_ms"] = engineMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["polygons"] = polygons;
    Bench::Record("navmesh_build_ms", engineMs);
    Bench::Record("navmesh_build_raw_ms", rawMs);
}
BENCHMARK(BM_NavmeshBuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
