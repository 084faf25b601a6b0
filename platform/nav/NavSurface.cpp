/*
 * Builds a navmesh from triangles with Recast and walks agents over it as one Detour crowd. Build
 * takes the navmesh data from memory, the disk cache or a fresh Recast run, then replaces mesh,
 * query and crowd together. StepAgents drives the crowd: PrepareAgents copies positions, settings
 * and destinations in, the update runs on the calling thread or a worker, and ApplyVelocities
 * carries the results out to bodies or transforms. A running worker update owns the crowd, so it
 * must be joined before the crowd is touched. Agents stay listed in _agents without a crowd;
 * _crowdIndex tells whether they are in one.
 */
#include "platform/nav/NavSurface.h"

#include "platform/cache/DerivedCache.h"
#include "platform/cache/Hasher.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/WorkerDelay.h"
#include "platform/nav/NavAgent.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace Platform {
namespace {

constexpr unsigned short WalkFlag = 1;
// Horizontal drift between object and crowd agent, in units per axis, up to which the crowd keeps
// its own position.
constexpr float AgentFollowTolerance = 0.01f;
// Near agents look this many radii round them for neighbours and walls.
constexpr float NearQueryRadii = 12.f;
// Half extents of the box searched for a polygon around a point: ground about 2 units to the side
// or 4 units above or below is still found.
const float PlacementExtents[3] = {2.f, 4.f, 2.f};
// Surfaces kept in memory for a level that comes again (the loop levels).
constexpr size_t RecentSurfaces = 12;

// Owns Recast's intermediate results, so that each early return in MakeSurfaceData frees what was
// made so far. Recast's free functions accept null for the steps not reached.
struct RecastParts {
    rcHeightfield* Solid = nullptr;
    rcCompactHeightfield* Compact = nullptr;
    rcContourSet* Contours = nullptr;
    rcPolyMesh* Mesh = nullptr;
    rcPolyMeshDetail* Detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(Solid);
        rcFreeCompactHeightfield(Compact);
        rcFreeContourSet(Contours);
        rcFreePolyMesh(Mesh);
        rcFreePolyMeshDetail(Detail);
    }
};

Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

// The thread that runs crowd updates in the Worker mode: one job at a time, handed over and
// waited for under one lock, so that nothing is allocated per update.
struct CrowdWorker {
    std::thread Thread;
    std::mutex Lock;
    std::condition_variable Wake, Finished;
    // Busy is true from Start until the update has ended. During that time Crowd and Seconds
    // belong to the worker thread.
    bool Busy = false, Quit = false;
    dtCrowd* Crowd = nullptr;
    float Seconds = 0.f;

    // The previous job must have been waited for, since Crowd and Seconds are simply overwritten.
    // The thread is made on the first job, so a surface that never uses the Worker mode has none.
    void Start(dtCrowd* crowd, float seconds) {
        if (!Thread.joinable()) Thread = std::thread([this] { Run(); });
        {
            std::lock_guard<std::mutex> hold(Lock);
            Crowd = crowd;
            Seconds = seconds;
            Busy = true;
        }
        Wake.notify_one();
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(Lock);
        // Returns at once when no job was ever started, because Busy is then still false.
        Finished.wait(hold, [this] { return !Busy; });
    }
    void Run() {
        std::unique_lock<std::mutex> hold(Lock);
        while (true) {
            Wake.wait(hold, [this] { return Busy || Quit; });
            if (Quit) return;
            // The update runs without the lock, so that Start and Wait hold it only briefly. Crowd
            // and Seconds are read unlocked here, which relies on Start not being called again
            // before Wait has returned.
            hold.unlock();
            WorkerDelay::Wait();
            Crowd->update(Seconds, nullptr);
            hold.lock();
            Busy = false;
            Finished.notify_all();
        }
    }
    ~CrowdWorker() {
        // Lets a job already handed over finish first; Run tests Quit before it takes a job and
        // would otherwise drop it.
        Wait();
        {
            std::lock_guard<std::mutex> hold(Lock);
            Quit = true;
        }
        Wake.notify_one();
        if (Thread.joinable()) Thread.join();
    }
};

struct NavSurface::Impl {
    CrowdWorker Worker;  // first, so that it is stopped last
    dtNavMesh* Mesh = nullptr;
    dtNavMeshQuery* Query = nullptr;
    dtCrowd* Crowd = nullptr;
    dtQueryFilter Filter;
    // Capacity is the size the crowd was made with and 0 without a crowd; InCrowd counts the
    // agents in it and decides when AddToCrowd must grow it.
    int Capacity = 0;
    int InCrowd = 0;
    NavBuildSettings Settings;
    // The present surface's navmesh data as made (Detour's own copy is written into), and where
    // it came from.
    std::shared_ptr<const std::vector<std::byte>> Data;
    NavSurfaceSource Source = NavSurfaceSource::Built;
    // Surfaces made in this run by the hash of their input, oldest first.
    std::vector<std::pair<Hash128, std::shared_ptr<const std::vector<std::byte>>>> Recent;

    Impl() {
        // Accepts a polygon with at least one flag set. A polygon whose flags are 0 fails even
        // this filter, which is why MakeSurfaceData sets WalkFlag.
        Filter.setIncludeFlags(0xffff);
        Filter.setExcludeFlags(0);
    }
    ~Impl() { Reset(); }
    void Reset() {
        // The update reads the crowd and the mesh, so it must have ended before they are freed.
        // The crowd goes first because it refers to the mesh. Recent is kept, so that a surface
        // built earlier is still found in memory after a Clear.
        Worker.Wait();
        dtFreeCrowd(Crowd);
        dtFreeNavMeshQuery(Query);
        dtFreeNavMesh(Mesh);
        Crowd = nullptr;
        Query = nullptr;
        Mesh = nullptr;
        Data.reset();
        Capacity = 0;
        InCrowd = 0;
    }
};

NavSurface::NavSurface() : _impl(std::make_unique<Impl>()) {}

NavSurface::~NavSurface() {
    // Agents may outlive the surface: with _surface null, their later OnDisable does nothing
    // instead of calling into a destroyed object.
    for (NavAgent* a : _agents) {
        if (!a) continue;
        a->_surface = nullptr;
        a->_listSlot = -1;
        a->_crowdIndex = -1;
    }
}

NavSurface& NavSurface::Instance() {
    return Engine::Current().GetOrAddService<NavSurface>();
}

bool NavSurface::HasSurface() const {
    return _impl->Mesh != nullptr;
}

int NavSurface::PolygonCount() const {
    if (!_impl->Mesh) return 0;
    int count = 0;
    const dtNavMesh& mesh = *_impl->Mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        // Tile slots of a Detour mesh can be empty; an empty one has no header.
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

void NavSurface::Shutdown() {
    // Agents leave as their objects go; nothing to deliver. A running update is finished first.
    JoinCrowd();
}

void NavSurface::JoinCrowd() const {
    _impl->Worker.Wait();
}

void NavSurface::Clear() {
    JoinCrowd();
    // The agents stay listed with their destinations and only lose their place in the crowd, so
    // the next successful Build takes them in again.
    for (NavAgent* a : _agents)
        if (a) a->_crowdIndex = -1;
    _impl->Reset();
    _warnedNoSurface = false;
}

// ---------------------------------------------------------------- building

bool NavSurface::BuildFromScene(const NavBuildSettings& settings) {
    // A mask of zero means the layer named Ground.
    const uint32_t walkable = settings.WalkableLayers ? settings.WalkableLayers : Layers::GetMask({"Ground"});
    NavGeometry geometry;
    for (const auto& scene : Engine::Current().Scenes()) {
        if (scene->Kind() == SceneKind::Templates) continue;
        for (Transform* root : scene->Roots()) {
            for (Collider* c : root->GetObject().GetComponentsInChildren<Collider>()) {
                // Only fixed, solid colliders are baked in: triggers block nothing, and a collider
                // attached to a Rigidbody may move after the build.
                if (!c->IsActiveAndEnabled() || c->IsTrigger() || c->AttachedRigidbody()) continue;
                const uint32_t layer = Layers::MaskOf(c->GetObject().Layer());
                // Ground is tested first, so a layer in both masks counts as walkable.
                const bool ground = (layer & walkable) != 0;
                if (!ground && !(layer & settings.ObstacleLayers)) continue;
                const Mat4& m = c->GetTransform().LocalToWorld();
                const ColliderGeometry g = c->Geometry();
                switch (g.Kind) {
                    case ColliderKind::Mesh: {
                        std::vector<Vec3> world;
                        world.reserve(g.Vertices->size());
                        // The centre is added before the matrix is applied, so the offset turns
                        // and scales with the object.
                        for (Vec3 v : *g.Vertices) world.push_back(Vec3(m * Vec4(v + c->Center(), 1.f)));
                        geometry.Add(world, *g.Indices, ground);
                        break;
                    }
                    case ColliderKind::Box:
                        geometry.AddBox(m, c->Center(), g.HalfExtents, ground);
                        break;
                    case ColliderKind::Plane:
                        // An endless plane is walked on over its authored extent, as a thin slab.
                        geometry.AddBox(m, c->Center() - Vec3(0, 0.01f, 0), {g.HalfExtents.x, 0.01f, g.HalfExtents.z},
                                        ground);
                        break;
                    case ColliderKind::Sphere:
                        geometry.AddBox(m, c->Center(), Vec3(g.Radius), ground);
                        break;
                    case ColliderKind::Capsule: {
                        // Round shapes are approximated by the box around them.
                        Vec3 h(g.Radius);
                        // Along its axis a capsule reaches half its height but never less than its
                        // radius: with radius 0.5 and height 0.6 the half extent is 0.5, not 0.3.
                        h[static_cast<int>(g.Axis)] = std::max(g.Height * 0.5f, g.Radius);
                        geometry.AddBox(m, c->Center(), h, ground);
                        break;
                    }
                }
            }
        }
    }
    return Build(geometry, settings);
}

namespace {

// Bump when MakeSurfaceData changes what it makes from the same input, so that surfaces cached by
// the older code are not used.
constexpr uint32_t SurfaceFormat = 1;

}  // namespace

// Everything the navmesh data is made from: the triangles, their kinds and the build settings.
Hash128 NavSurface::InputKey(const NavGeometry& geometry, const NavBuildSettings& s) {
    Hasher h;
    // Detour's magic number and version are part of the key, so data written for another navmesh
    // layout is not picked up after a library change.
    h.Add("NavSurface")
        .AddValue(SurfaceFormat)
        .AddValue(int32_t(DT_NAVMESH_MAGIC))
        .AddValue(int32_t(DT_NAVMESH_VERSION));
    // These are the settings MakeSurfaceData reads. MaxAgents only sizes the crowd, and the layer
    // masks act through the triangles they select, so neither belongs in the key. A new setting
    // that changes the navmesh must be added here, or stale surfaces will be reused.
    for (float v :
         {s.CellSize, s.CellHeight, s.AgentHeight, s.AgentRadius, s.AgentMaxClimb, s.AgentMaxSlope, s.RegionMinSize,
          s.RegionMergeSize, s.EdgeMaxLength, s.EdgeMaxError, s.DetailSampleDistance, s.DetailSampleMaxError})
        h.AddValue(v);
    // The counts go in before the contents, so that the border between vertices and indices is
    // part of the hash.
    h.AddValue(uint64_t(geometry.Vertices.size())).AddValues(std::span<const Vec3>(geometry.Vertices));
    h.AddValue(uint64_t(geometry.Indices.size())).AddValues(std::span<const int32_t>(geometry.Indices));
    // std::vector<bool> packs its flags and cannot be viewed as a span, so they are widened to
    // bytes first.
    std::vector<uint8_t> walkable(geometry.Walkable.begin(), geometry.Walkable.end());
    h.AddValues(std::span<const uint8_t>(walkable));
    return h.Finish();
}

namespace {

// Runs Recast and Detour's builder over the triangles: the navmesh data of one tile, or null
// (logged) when a step fails.
std::optional<std::vector<std::byte>> MakeSurfaceData(const NavGeometry& geometry, const NavBuildSettings& s) {
    const int ntris = static_cast<int>(geometry.TriangleCount());
    const int nverts = static_cast<int>(geometry.Vertices.size());
    std::vector<float> verts(size_t(nverts) * 3);
    for (int i = 0; i < nverts; ++i) {
        verts[size_t(i) * 3 + 0] = geometry.Vertices[size_t(i)].x;
        verts[size_t(i) * 3 + 1] = geometry.Vertices[size_t(i)].y;
        verts[size_t(i) * 3 + 2] = geometry.Vertices[size_t(i)].z;
    }
    std::vector<int> tris(geometry.Indices.begin(), geometry.Indices.end());
    // Triangles start as not walkable. Obstacles, steep ground and degenerate triangles keep this
    // value but are still rasterised, and so still block.
    std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
    // A slope limit is a lower bound on the upward part of the unit normal: 45 degrees gives about
    // 0.707, and flat ground has 1.
    const float minNormalY = std::cos(s.AgentMaxSlope / 180.f * RC_PI);
    for (int t = 0; t < ntris; ++t) {
        int* tri = &tris[size_t(t) * 3];
        const Vec3 a = geometry.Vertices[size_t(tri[0])], b = geometry.Vertices[size_t(tri[1])],
                   c = geometry.Vertices[size_t(tri[2])];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no normal; dividing by its length would give values that are
        // not numbers.
        if (len <= 1e-12f) continue;
        n /= len;
        if (!geometry.Walkable[size_t(t)]) continue;
        // Ground may be authored with either winding: Recast wants normals up.
        if (n.y < 0.f) {
            // Swaps the corners in the local index copy only; the caller's geometry stays as it
            // is.
            std::swap(tri[1], tri[2]);
            n = -n;
        }
        if (n.y >= minNormalY) areas[size_t(t)] = RC_WALKABLE_AREA;
    }

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Recast counts in whole cells. Height and radius round up and climb rounds down, so rounding
    // errs towards less walkable space: with 0.2 high cells, a height of 1.9 becomes 10 cells and
    // a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.EdgeMaxError;
    // Region sizes are given as the side of a square in cells, while Recast wants areas: 8 becomes
    // 64 cells.
    cfg.minRegionArea = static_cast<int>(s.RegionMinSize * s.RegionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.RegionMergeSize * s.RegionMergeSize);
    cfg.maxVertsPerPoly = 6;
    // Zero turns off the extra height samples inside polygons. Otherwise the distance is a
    // multiple of the cell size: 6 with 0.2 wide cells samples every 1.2 units.
    cfg.detailSampleDist = s.DetailSampleDistance < 0.9f ? 0.f : cfg.cs * s.DetailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.DetailSampleMaxError;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Recast's own logging and timers are off, so the step name given to fail is what reaches the
    // log.
    rcContext ctx(false);
    RecastParts p;
    auto fail = [](const char* step) -> std::optional<std::vector<std::byte>> {
        Log::Warning("NavSurface::Build: {} failed; the surface is kept as it was", step);
        return std::nullopt;
    };
    p.Solid = rcAllocHeightfield();
    if (!p.Solid || !rcCreateHeightfield(&ctx, *p.Solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *p.Solid,
                              cfg.walkableClimb))
        return fail("rasterising");
    // The order matters: the first filter can make low spans walkable again, and the other two
    // then take away ledges and places without headroom, including among those.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.Solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.Solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.Solid);
    p.Compact = rcAllocCompactHeightfield();
    if (!p.Compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.Solid, *p.Compact))
        return fail("compact heightfield");
    // Shrinks the walkable area by the agent's radius, so that paths can treat an agent as a point
    // and still keep it clear of walls and edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.Compact)) return fail("erosion");
    // The region step partitions the area by this distance field, so it has to come first.
    if (!rcBuildDistanceField(&ctx, *p.Compact)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *p.Compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    p.Contours = rcAllocContourSet();
    if (!p.Contours || !rcBuildContours(&ctx, *p.Compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.Contours))
        return fail("contours");
    p.Mesh = rcAllocPolyMesh();
    if (!p.Mesh || !rcBuildPolyMesh(&ctx, *p.Contours, cfg.maxVertsPerPoly, *p.Mesh)) return fail("polygon mesh");
    p.Detail = rcAllocPolyMeshDetail();
    if (!p.Detail ||
        !rcBuildPolyMeshDetail(&ctx, *p.Mesh, *p.Compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.Detail))
        return fail("detail mesh");
    // An empty mesh is no error to Recast. It happens when the ground is all too steep, or too
    // narrow to survive the erosion.
    if (p.Mesh->npolys == 0) return fail("finding walkable polygons");
    for (int i = 0; i < p.Mesh->npolys; ++i) {
        // Moves Recast's general walkable area to area 0, so the mesh uses the first entry of the
        // query filter's cost table.
        if (p.Mesh->areas[i] == RC_WALKABLE_AREA) p.Mesh->areas[i] = 0;
        // Polygons need a flag, or the query filter rejects them all.
        p.Mesh->flags[i] = WalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = p.Mesh->verts;
    params.vertCount = p.Mesh->nverts;
    params.polys = p.Mesh->polys;
    params.polyAreas = p.Mesh->areas;
    params.polyFlags = p.Mesh->flags;
    params.polyCount = p.Mesh->npolys;
    params.nvp = p.Mesh->nvp;
    params.detailMeshes = p.Detail->meshes;
    params.detailVerts = p.Detail->verts;
    params.detailVertsCount = p.Detail->nverts;
    params.detailTris = p.Detail->tris;
    params.detailTriCount = p.Detail->ntris;
    // Unlike the cell counts in cfg, these three are in world units.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentMaxClimb;
    rcVcopy(params.bmin, p.Mesh->bmin);
    rcVcopy(params.bmax, p.Mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("navmesh data");
    std::vector<std::byte> out(static_cast<size_t>(size));
    // Detour allocated the block, so it is copied into a vector that can be shared and cached, and
    // then freed with Detour's own dtFree.
    std::memcpy(out.data(), data, size_t(size));
    dtFree(data);
    return out;
}

// A navmesh over a copy of the data (Detour writes its links into the data it is given).
dtNavMesh* MakeMesh(const std::vector<std::byte>& data) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data.data(), data.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees the copy once it has taken it over. After a failed
    // init the copy is still ours, so it is freed here. Detour checks the magic number and
    // version, so data in another format ends up here too.
    if (!mesh || dtStatusFailed(mesh->init(copy, int(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}

}  // namespace

bool NavSurface::Build(const NavGeometry& geometry, const NavBuildSettings& s) {
    if (geometry.TriangleCount() == 0 ||
        std::none_of(geometry.Walkable.begin(), geometry.Walkable.end(), [](bool w) { return w; })) {
        Log::Warning("NavSurface::Build: no walkable triangles; the surface is kept as it was");
        return false;
    }
    // The same triangles and settings give the same surface: one made before (in this run, or
    // cached on disk by an earlier one) is taken as it is.
    const Hash128 key = InputKey(geometry, s);
    std::shared_ptr<const std::vector<std::byte>> data;
    NavSurfaceSource source = NavSurfaceSource::Built;
    // A key occurs at most once in Recent, because Build removes the old entry before adding the
    // new one.
    for (auto& [k, recent] : _impl->Recent)
        if (k == key) {
            data = recent;
            source = NavSurfaceSource::Memory;
        }
    if (!data)
        if (std::optional<std::vector<std::byte>> cached = DerivedCache::Read("nav", key)) {
            data = std::make_shared<const std::vector<std::byte>>(std::move(*cached));
            source = NavSurfaceSource::Disk;
        }
    // A null mesh from here on means either that nothing was kept or that the kept data would not
    // load; both lead to a fresh build, whose result is then written to the cache.
    dtNavMesh* mesh = data ? MakeMesh(*data) : nullptr;
    if (!mesh) {
        if (data) Log::Warning("NavSurface::Build: a kept surface does not load; it is built again");
        std::optional<std::vector<std::byte>> built = MakeSurfaceData(geometry, s);
        if (!built) return false;
        data = std::make_shared<const std::vector<std::byte>>(std::move(*built));
        source = NavSurfaceSource::Built;
        mesh = MakeMesh(*data);
        if (!mesh) {
            Log::Warning("NavSurface::Build: navmesh failed; the surface is kept as it was");
            return false;
        }
        (void)DerivedCache::Write("nav", key, *data);
    }
    // Until the query is ready the old surface has not been touched, so a failure up to here only
    // has to free the new objects. 4096 is the number of search nodes the query may use.
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        Log::Warning("NavSurface::Build: navmesh query failed; the surface is kept as it was");
        return false;
    }
    // Taking the entry out and adding it at the end makes it the newest even when it was reused.
    // With 12 surfaces kept, a thirteenth pushes out the one unused for longest.
    std::erase_if(_impl->Recent, [&](const auto& entry) { return entry.first == key; });
    _impl->Recent.emplace_back(key, data);
    if (_impl->Recent.size() > RecentSurfaces) _impl->Recent.erase(_impl->Recent.begin());

    for (NavAgent* a : _agents)
        if (a) a->_crowdIndex = -1;
    // Must come before the new values are stored, since it clears those same fields; it also waits
    // for a running update on the old crowd.
    _impl->Reset();
    _impl->Mesh = mesh;
    _impl->Query = query;
    _impl->Settings = s;
    _impl->Data = std::move(data);
    _impl->Source = source;
    _warnedNoSurface = false;
    // Making room for the agents already waiting avoids growing the crowd again while they join.
    RebuildCrowd(std::max(s.MaxAgents, AgentCount()));
    return true;
}

std::span<const std::byte> NavSurface::SurfaceData() const {
    // The span points into data owned by the surface; do not hold it across the next Build or
    // Clear.
    return _impl->Mesh && _impl->Data ? std::span<const std::byte>(*_impl->Data) : std::span<const std::byte>();
}

NavSurfaceSource NavSurface::SurfaceSource() const {
    return _impl->Source;
}

// ---------------------------------------------------------------- crowd

void NavSurface::RebuildCrowd(int capacity) {
    JoinCrowd();
    Impl& w = *_impl;
    // Indices belong to the old crowd. AddToCrowd skips an agent that has one, so any left over
    // would keep that agent out of the new crowd.
    for (NavAgent* a : _agents)
        if (a) a->_crowdIndex = -1;
    dtFreeCrowd(w.Crowd);
    w.Crowd = nullptr;
    w.InCrowd = 0;
    w.Capacity = 0;
    if (!w.Mesh) return;
    w.Crowd = dtAllocCrowd();
    if (!w.Crowd || !w.Crowd->init(std::max(capacity, 1), _crowdSettings.MaxAgentRadius, w.Mesh)) {
        Log::Error("NavSurface: the crowd for {} agents could not be made", capacity);
        dtFreeCrowd(w.Crowd);
        w.Crowd = nullptr;
        return;
    }
    // Set before the agents are added: AddToCrowd compares against it, and a capacity of 0 would
    // start another rebuild.
    w.Capacity = std::max(capacity, 1);
    ApplyAvoidance();
    for (NavAgent* a : _agents)
        if (a) AddToCrowd(*a);
}

namespace {

// Sampling of the avoidance presets, coarse to fine: (divisions, rings, depth).
void SetAvoidance(dtCrowd& crowd, int type, NavAvoidance quality) {
    dtObstacleAvoidanceParams avoid;
    // Starts from the crowd's present parameters, so that the fields not set below keep their
    // values.
    std::memcpy(&avoid, crowd.getObstacleAvoidanceParams(type), sizeof(avoid));
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    switch (quality) {
        case NavAvoidance::None:
        // None needs no sampling of its own, because agents with that quality do not get the
        // obstacle avoidance flag.
        case NavAvoidance::Low:
            break;
        case NavAvoidance::Medium:
            avoid.adaptiveDepth = 2;
            break;
        case NavAvoidance::Good:
            avoid.adaptiveDivs = 7;
            avoid.adaptiveDepth = 3;
            break;
        case NavAvoidance::High:
            avoid.adaptiveDivs = 7;
            avoid.adaptiveRings = 3;
            avoid.adaptiveDepth = 3;
            break;
    }
    crowd.setObstacleAvoidanceParams(type, &avoid);
}

// Shared by near and far agents; obstacle avoidance is added separately, depending on the quality
// of the agent's band.
constexpr unsigned char BaseUpdateFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;

}  // namespace

// Avoidance type 0 serves the near agents, type 1 the far ones.
void NavSurface::ApplyAvoidance() {
    // Without a crowd the settings simply wait: RebuildCrowd applies them to the next one.
    if (!_impl->Crowd) return;
    SetAvoidance(*_impl->Crowd, 0, _crowdSettings.Avoidance);
    SetAvoidance(*_impl->Crowd, 1, _crowdSettings.FarAvoidance);
}

void NavSurface::SetCrowdSettings(const NavCrowdSettings& settings) {
    // The comparisons are written negated so that a value that is not a number is refused too.
    // StepInterval must be at least 1 because StepAgents divides by it.
    if (!(settings.MaxAgentRadius > 0.f) || settings.StepInterval < 1 || !(settings.FarDistance >= 0.f) ||
        !(settings.FarQueryRadii >= 2.f)) {
        Log::Error(
            "NavSurface::SetCrowdSettings: refused (MaxAgentRadius {}, StepInterval {}, FarDistance {}, FarQueryRadii "
            "{}); the settings are kept as they were",
            settings.MaxAgentRadius, settings.StepInterval, settings.FarDistance, settings.FarQueryRadii);
        return;
    }
    JoinCrowd();
    // The largest agent radius is fixed when a Detour crowd is initialised, so changing it needs a
    // new crowd. The other settings take effect on the present one.
    const bool remake = settings.MaxAgentRadius != _crowdSettings.MaxAgentRadius;
    _crowdSettings = settings;
    for (NavAgent* a : _agents)
        if (a) a->_paramsDirty = true;  // the far band and its avoidance are chosen again
    if (remake && _impl->Crowd)
        RebuildCrowd(_impl->Capacity);
    else
        ApplyAvoidance();
}

void NavSurface::AddAgent(NavAgent& agent) {
    if (agent._surface) return;
    agent._surface = this;
    agent._body = Ref<Rigidbody>(agent.GetComponent<Rigidbody>());
    // Remembering the slot lets RemoveAgent find the entry without a search. The agent is listed
    // before it joins the crowd, because a rebuild takes its agents from this list.
    agent._listSlot = static_cast<int32_t>(_agents.size());
    _agents.push_back(&agent);
    AddToCrowd(agent);
}

void NavSurface::RemoveAgent(NavAgent& agent) {
    if (agent._surface != this) return;
    RemoveFromCrowd(agent);
    const auto slot = static_cast<size_t>(agent._listSlot);
    // PrepareAgents walks the list by index, so entries must not move under it: the slot is only
    // emptied and CompactAgents closes the gap later. Otherwise the last agent fills the slot,
    // which does not keep the order.
    if (_stepping) {
        _agents[slot] = nullptr;
        ++_removedWhileStepping;
    } else {
        _agents[slot] = _agents.back();
        _agents[slot]->_listSlot = static_cast<int32_t>(slot);
        _agents.pop_back();
    }
    agent._listSlot = -1;
    agent._surface = nullptr;
}

void NavSurface::AddToCrowd(NavAgent& agent) {
    Impl& w = *_impl;
    if (!w.Crowd || agent._crowdIndex >= 0) return;
    JoinCrowd();
    // The rebuild adds every listed agent, this one included, so there is nothing left to do after
    // it. A full crowd of 50 grows to 100.
    if (w.InCrowd >= w.Capacity) {
        // The crowd has a fixed size: make a larger one and put everyone back.
        RebuildCrowd(w.Capacity * 2);
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = agent._radius;
    p.height = agent._height;
    p.maxAcceleration = agent._acceleration;
    // A stopped agent stays in the crowd with a top speed of zero, so it keeps its path and the
    // others still walk round it.
    p.maxSpeed = agent._isStopped ? 0.f : agent._speed;
    // With a radius of 0.5, neighbours and walls are looked for within 6 units and paths are
    // shortened within 15.
    p.collisionQueryRange = agent._radius * NearQueryRadii;
    p.pathOptimizationRange = agent._radius * 30.f;
    p.updateFlags = BaseUpdateFlags;
    if (_crowdSettings.Avoidance != NavAvoidance::None) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.separationWeight = 2.f;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &agent;
    const Vec3 pos = agent.GetTransform().Position();
    const float at[3] = {pos.x, pos.y, pos.z};
    // An agent with no ground near it still gets an index, but in the invalid state; PrepareAgents
    // then places it again from time to time.
    const int index = w.Crowd->addAgent(at, &p);
    if (index < 0) {
        Log::Warning("NavSurface: {} could not join the crowd", agent.Path());
        return;
    }
    agent._crowdIndex = index;
    agent._far = false;
    agent._paramsDirty = true;  // the far band is chosen at the next update
    agent._searched.reset();    // search afresh on this surface
    ++w.InCrowd;
}

void NavSurface::RemoveFromCrowd(NavAgent& agent) {
    if (agent._crowdIndex < 0) return;
    JoinCrowd();
    // Without this, an agent that joins again would report its old velocity until the next one is
    // applied.
    agent._moving = false;
    agent._velocity = Vec3(0);
    if (_impl->Crowd) {
        _impl->Crowd->removeAgent(agent._crowdIndex);
        --_impl->InCrowd;
    }
    agent._crowdIndex = -1;
}

void NavSurface::Search(NavAgent& agent) {
    ++agent._searchCount;
    agent.OnBeforePathSearch.Raise();
    // A handler may have moved the destination, or disabled the agent.
    Impl& w = *_impl;
    if (agent._crowdIndex < 0 || !agent._destination || !w.Crowd) return;
    const Vec3 d = *agent._destination;
    const float target[3] = {d.x, d.y, d.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Keeps the destination as given, not the nearest point on the mesh, because PrepareAgents
    // compares it with the agent's destination. It is set even when the lookup fails, so an
    // unreachable point is not searched again until it moves.
    agent._searched = d;
    agent._sinceSearch = 0.f;
    // Finding nothing inside the box is not a failed status; the reference just stays 0, so both
    // are tested.
    if (dtStatusFailed(w.Query->findNearestPoly(target, PlacementExtents, &w.Filter, &ref, nearest)) || !ref) {
        // Drops the earlier target, or the agent would go on walking to its old destination.
        w.Crowd->resetMoveTarget(agent._crowdIndex);
        agent._searchFailed = true;
        return;
    }
    agent._searchFailed = false;
    // This only queues the request. The path is worked out during crowd updates, and until then
    // the status is Pending.
    w.Crowd->requestMoveTarget(agent._crowdIndex, ref, nearest);
}

void NavSurface::StepAgents(float seconds) {
    Impl& w = *_impl;
    if (!w.Crowd) {
        if (AgentCount() > 0 && !_warnedNoSurface) {
            _warnedNoSurface = true;
            Log::Warning("NavSurface: no navigation surface is built; {} agents stand still", AgentCount());
        }
        return;
    }
    // Time adds up over the steps between updates. With a StepInterval of 3 and steps of 0.02
    // seconds, the first update gets 0.02 and later ones 0.06, with two carried steps in between.
    _pendingSeconds += seconds;
    if (_stepsSinceUpdate == 0) {
        UpdateCrowd(_pendingSeconds);
        _pendingSeconds = 0.f;
    } else {
        CarryVelocities(seconds);
    }
    _stepsSinceUpdate = (_stepsSinceUpdate + 1) % _crowdSettings.StepInterval;
}

// The hand-over at the step boundary: in the deferred modes the update started at the last crowd
// step is finished (waited for) and its velocities applied first; then positions are read, paths
// asked for and the next update started, which reads nothing but the crowd until it is joined.
void NavSurface::UpdateCrowd(float seconds) {
    Impl& w = *_impl;
    const NavCrowdUpdate mode = _crowdSettings.Update;
    // In the deferred modes results are applied one crowd update late. The mode that is neither
    // Inline nor Worker updates on this thread but keeps that same delay.
    if (mode != NavCrowdUpdate::Inline) {
        JoinCrowd();
        ApplyVelocities();
    }
    PrepareAgents(seconds);
    // A handler called during the preparation may have cleared the surface.
    if (!w.Crowd) return;
    if (mode == NavCrowdUpdate::Worker) {
        w.Worker.Start(w.Crowd, seconds);
    } else {
        w.Crowd->update(seconds, nullptr);
        if (mode == NavCrowdUpdate::Inline) ApplyVelocities();
    }
}

void NavSurface::PrepareAgents(float seconds) {
    Impl& w = *_impl;
    const NavCrowdSettings& cs = _crowdSettings;
    // Without a focus point, or with a far distance of 0, every agent counts as near.
    const bool bands = _focus && cs.FarDistance > 0.f;
    const float farSq = cs.FarDistance * cs.FarDistance;
    // Handlers of OnBeforePathSearch may add or remove agents: removals leave nulls (see RemoveAgent),
    // agents added now join at the end and are walked too.
    _stepping = true;
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent* a = _agents[i];
        if (!w.Crowd) break;  // a handler cleared the surface
        if (!a || a->_crowdIndex < 0) continue;
        dtCrowdAgent* ag = w.Crowd->getEditableAgent(a->_crowdIndex);
        // Also serves as the retry timer of agents that could not be placed on the surface.
        a->_sinceSearch += seconds;
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Placed off the surface (in the air, say): try again now and then.
            if (a->_sinceSearch >= std::max(a->_repathInterval, 0.1f)) {
                // Joining looks up the polygon near the agent's present position, so leaving and
                // joining repeats the placement. A repath interval of 0 still waits 0.1 seconds
                // between tries.
                RemoveFromCrowd(*a);
                AddToCrowd(*a);
                a->_sinceSearch = 0.f;
            }
            continue;
        }
        // The body may have been pushed or stopped by collisions: the crowd follows it. A drift of
        // less than half the agent's radius is left to the update's own move along the surface
        // (from the corridor's position to wherever the agent goes next), which covers both.
        const Vec3 pos = a->GetTransform().Position();
        const float dx = pos.x - ag->npos[0], dz = pos.z - ag->npos[2], dy = pos.y - ag->npos[1];
        if (std::fabs(dx) > AgentFollowTolerance || std::fabs(dz) > AgentFollowTolerance || std::fabs(dy) > 0.5f) {
            const float p[3] = {pos.x, pos.y, pos.z};
            // Drift is handled in three grades. For a walking agent of radius 0.5 on level ground,
            // 0.005 is ignored, 0.1 only overwrites the crowd's position, and 0.4, being beyond
            // 0.25, moves the path corridor along the surface. In the last case the corridor's
            // position is taken, which may stop short of the body at a wall.
            const float near = 0.5f * ag->params.radius;
            if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.getFirstPoly() &&
                (dx * dx + dz * dz > near * near || std::fabs(dy) > 0.5f)) {
                ag->corridor.movePosition(p, w.Query, &w.Filter);
                dtVcopy(ag->npos, ag->corridor.getPos());
            } else {
                dtVcopy(ag->npos, p);
            }
        }
        // Measured on the ground plane, so height does not matter; an agent exactly at the far
        // distance is still near.
        const bool far = bands && glm::dot(Vec2(pos.x - _focus->x, pos.z - _focus->z),
                                           Vec2(pos.x - _focus->x, pos.z - _focus->z)) > farSq;
        if (a->_paramsDirty || far != a->_far) {
            // Starting from the present parameters keeps those not set here, such as the
            // separation weight.
            dtCrowdAgentParams params = ag->params;
            params.maxSpeed = a->_isStopped ? 0.f : a->_speed;
            params.radius = a->_radius;
            params.height = a->_height;
            params.maxAcceleration = a->_acceleration;
            params.collisionQueryRange = a->_radius * (far ? cs.FarQueryRadii : NearQueryRadii);
            params.pathOptimizationRange = a->_radius * 30.f;
            const NavAvoidance quality = far ? cs.FarAvoidance : cs.Avoidance;
            params.obstacleAvoidanceType = far ? 1 : 0;
            params.updateFlags = BaseUpdateFlags;
            if (quality != NavAvoidance::None) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            w.Crowd->updateAgentParameters(a->_crowdIndex, &params);
            a->_paramsDirty = false;
            a->_far = far;
        }
        if (a->_destination) {
            // The first search is made at once; later ones need both a moved destination and an
            // elapsed interval. The distance is taken from the last searched point, so small moves
            // add up until they pass 0.01.
            const bool first = !a->_searched;
            const bool moved = !first && glm::length(*a->_destination - *a->_searched) > 0.01f;
            if (first || (moved && a->_sinceSearch >= a->_repathInterval)) Search(*a);
        }
    }
    _stepping = false;
    CompactAgents();
}

void NavSurface::ApplyVelocities() {
    Impl& w = *_impl;
    if (!w.Crowd) return;
    // The list holds no nulls here: they arise only while PrepareAgents is stepping, and it closes
    // the gaps before it returns.
    for (NavAgent* a : _agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ag = w.Crowd->getAgent(a->_crowdIndex);
        // Copied out of the crowd so that CarryVelocities and AgentVelocity can use it while the
        // worker is updating.
        a->_velocity = ToVec(ag->vel);
        a->_moving = !a->_isStopped && ag->state == DT_CROWDAGENT_STATE_WALKING &&
                     ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
        // A standing agent's body is left alone, so other forces can still move it.
        if (!a->_moving) continue;
        Rigidbody* rb = a->_body.Get();
        if (!rb) {
            rb = a->GetComponent<Rigidbody>();
            a->_body = Ref<Rigidbody>(rb);
        }
        if (rb && rb->IsActiveAndEnabled() && !rb->IsKinematic()) {
            const Vec3 v = rb->Velocity();
            rb->SetVelocity({ag->vel[0], v.y, ag->vel[2]});
        } else {
            // Used without a body and also for a disabled or kinematic one, which a velocity would
            // not carry along; here the object takes the crowd's position, height included.
            a->GetTransform().SetPosition(ToVec(ag->npos));
        }
    }
}

// Between crowd updates: bodies keep the last velocity the crowd gave them (contacts and friction
// would slow them otherwise); agents without a body move on along it.
void NavSurface::CarryVelocities(float seconds) {
    // Reads only what the last applied update left in each agent: the crowd may be busy on the worker.
    for (NavAgent* a : _agents) {
        if (a->_crowdIndex < 0 || a->_isStopped || !a->_moving) continue;
        const Vec3 carried = a->_velocity;
        Rigidbody* rb = a->_body.Get();
        if (rb && rb->IsActiveAndEnabled() && !rb->IsKinematic()) {
            const Vec3 v = rb->Velocity();
            rb->SetVelocity({carried.x, v.y, carried.z});
        } else if (!rb) {
            // Only an object without a body is moved here; one with a kinematic or disabled body
            // waits for the next applied update. Height is left out and comes from the crowd's
            // position then.
            a->GetTransform().Translate(Vec3(carried.x, 0.f, carried.z) * seconds);
        }
    }
}

void NavSurface::CompactAgents() {
    if (_removedWhileStepping == 0) return;
    size_t out = 0;
    for (NavAgent* a : _agents) {
        if (!a) continue;
        // Agents keep their order and get their new slot. Since out never passes the entry being
        // read, the list can be packed in place.
        a->_listSlot = static_cast<int32_t>(out);
        _agents[out++] = a;
    }
    _agents.resize(out);
    _removedWhileStepping = 0;
}

bool NavSurface::AgentHasPath(const NavAgent& agent) const {
    if (agent._crowdIndex < 0 || !_impl->Crowd) return false;
    // The worker may be changing the target state, so this waits for a running update; asking
    // often in the Worker mode gives away time won by it.
    JoinCrowd();
    return _impl->Crowd->getAgent(agent._crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavSurface::AgentPathPending(const NavAgent& agent) const {
    if (agent._crowdIndex < 0 || !_impl->Crowd) return false;
    JoinCrowd();
    const unsigned char s = _impl->Crowd->getAgent(agent._crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavPathStatus NavSurface::AgentPathStatus(const NavAgent& agent) const {
    if (agent._crowdIndex < 0 || !_impl->Crowd || !agent._destination) return NavPathStatus::None;
    // Tested before joining, so that a destination off the surface is reported without waiting for
    // the worker.
    if (agent._searchFailed) return NavPathStatus::Failed;
    JoinCrowd();
    const dtCrowdAgent* ag = _impl->Crowd->getAgent(agent._crowdIndex);
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
            // No target in the crowd means one of two things: the destination has not been
            // searched on this surface yet, or it was searched and the target has been dropped
            // since.
            return agent._searched ? NavPathStatus::Failed : NavPathStatus::Pending;
        case DT_CROWDAGENT_TARGET_FAILED:
            return NavPathStatus::Failed;
        case DT_CROWDAGENT_TARGET_VALID:
            // A path that ends short of the target's polygon stops at the nearest reachable point.
            return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
        default:
            return NavPathStatus::Pending;
    }
}

Vec3 NavSurface::AgentVelocity(const NavAgent& agent) const {
    // The velocity applied last, so that reading it never waits for the worker.
    if (agent._crowdIndex < 0 || !_impl->Crowd) return {0, 0, 0};
    return agent._velocity;
}

// ---------------------------------------------------------------- queries and drawing

std::optional<Vec3> NavSurface::NearestPoint(Vec3 point, Vec3 searchExtents) const {
    // The crowd works with a query object of its own, so this one is used without joining the
    // worker.
    if (!_impl->Query) return std::nullopt;
    const float p[3] = {point.x, point.y, point.z};
    const float e[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(_impl->Query->findNearestPoly(p, e, &_impl->Filter, &ref, nearest)) || !ref) return std::nullopt;
    return ToVec(nearest);
}

std::vector<Vec3> NavSurface::FindPath(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out;
    Impl& w = *_impl;
    if (!w.Query) return out;
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef start = 0, end = 0;
    float sa[3], sb[3];
    w.Query->findNearestPoly(a, PlacementExtents, &w.Filter, &start, sa);
    w.Query->findNearestPoly(b, PlacementExtents, &w.Filter, &end, sb);
    // A reference of 0 means that no polygon lies near that end; the path is then empty.
    if (!start || !end) return out;
    constexpr int MaxPolys = 512;
    std::vector<dtPolyRef> polys(MaxPolys);
    int npolys = 0;
    if (dtStatusFailed(w.Query->findPath(start, end, sa, sb, &w.Filter, polys.data(), &npolys, MaxPolys)) ||
        npolys == 0)
        return out;
    std::vector<float> corners(MaxPolys * 3);
    int ncorners = 0;
    // Turns the chain of polygons into corner points. If the chain does not reach the end polygon,
    // Detour moves the end onto the last one, so the final point can lie short of the one asked
    // for.
    w.Query->findStraightPath(sa, sb, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners, MaxPolys);
    for (int i = 0; i < ncorners; ++i) out.push_back(ToVec(&corners[size_t(i) * 3]));
    return out;
}

void NavSurface::CollectDebugLines(std::vector<DebugLine>& out) const {
    if (!_impl->Mesh) return;
    const dtNavMesh& mesh = *_impl->Mesh;
    const Rgba outer(0.1f, 0.8f, 1.f), inner(0.1f, 0.4f, 0.6f, 0.5f);
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* a = &tile->verts[poly.verts[j] * 3];
                // The remainder closes the outline: in a polygon of 4 vertices the last edge runs
                // from vertex 3 to vertex 0. An edge without a neighbour gets the outer colour,
                // and an edge between two polygons is added once by each.
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                // Lift the lines a little so they show above the ground.
                out.push_back(
                    {ToVec(a) + Vec3(0, 0.05f, 0), ToVec(b) + Vec3(0, 0.05f, 0), poly.neis[j] == 0 ? outer : inner});
            }
        }
    }
}

}  // namespace Platform
