// Cost of the engine's physics step against a raw Bullet program doing the same work: N dynamic
// capsules with locked rotation on a mesh ground, each steered towards the middle every step,
// plus one box overlap and one sphere overlap query per step. Both sides run interleaved in one
// benchmark, so that machine load affects them alike. A second benchmark counts the heap
// allocations of the buffer forms of the queries.
#include "bench/Results.h"
#include "bench/SideBySide.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/Layers.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/alloc/AllocationCounter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr float Step = 0.02f;
constexpr float Spacing = 1.3f;
constexpr float Radius = 0.4f;
constexpr float Height = 1.6f;
constexpr float GroundHalf = 60.f;
const Vec3 BoxCentre{0, 1, 0}, BoxHalf{4, 1, 4};
const Vec3 SphereCentre{10, 1, 10};
constexpr float SphereRadius = 3.f;
constexpr int TunedSolverIterations = 4;

Vec3 StartOf(int i, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    const float offset = (side - 1) * Spacing * 0.5f;
    return {(i % side) * Spacing - offset, 0.05f, (i / side) * Spacing - offset};
}

// The velocity both sides give a capsule: 2 units per second towards the middle, keeping its fall.
Vec3 Steer(Vec3 position, float vy) {
    Vec3 d{-position.x, 0, -position.z};
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (len > 1e-3f) d *= 2.f / len;
    return {d.x, vy, d.z};
}

// ---- the engine side

// Steers every body and runs the two queries in its physics step, as game code would.
class CrowdDriver : public Component {
public:
    std::vector<Rigidbody*> Bodies;
    std::vector<Collider*> Buffer = std::vector<Collider*>(4096);
    size_t Found = 0;
    void OnPhysicsStep() override {
        for (Rigidbody* b : Bodies) b->SetVelocity(Steer(b->Position(), b->Velocity().y));
        PhysicsWorld& w = PhysicsWorld::Instance();
        Found += size_t(w.OverlapBox(BoxCentre, BoxHalf, Quat{1, 0, 0, 0}, std::span(Buffer)));
        Found += size_t(w.OverlapSphere(SphereCentre, SphereRadius, std::span(Buffer)));
    }
};

// The settings a crowd level is tuned with (docs/physics.md): flat ground as a plane and fewer
// solver passes. The default is a mesh ground and Bullet's ten passes.
struct CrowdTuning {
    bool PlaneGround = false;
    int SolverIterations = 10;
};
constexpr CrowdTuning TunedForCrowd{true, TunedSolverIterations};

struct EngineScene {
    std::unique_ptr<Engine> E = std::make_unique<Engine>();
    CrowdDriver* Driver = nullptr;
    explicit EngineScene(int n, CrowdTuning tuning = {}) {
        Time::SetFixedDeltaTime(Step);
        PhysicsWorld::Instance().SetSolverIterations(tuning.SolverIterations);
        SceneObject& ground = SceneObject::Create("Ground");
        ground.SetLayer(Layers::NameToLayer("Ground"));
        if (tuning.PlaneGround) {
            ground.AddComponent<PlaneCollider>().SetSize({2 * GroundHalf, 2 * GroundHalf});
        } else {
            std::array<Vec3, 4> v{Vec3{-GroundHalf, 0, -GroundHalf}, Vec3{GroundHalf, 0, -GroundHalf},
                                  Vec3{GroundHalf, 0, GroundHalf}, Vec3{-GroundHalf, 0, GroundHalf}};
            std::array<int32_t, 6> idx{0, 2, 1, 0, 3, 2};
            ground.AddComponent<MeshCollider>().SetMesh(v, idx);
        }
        Driver = &SceneObject::Create("Driver").AddComponent<CrowdDriver>();
        for (int i = 0; i < n; ++i) {
            SceneObject& o = SceneObject::Create("Capsule");
            o.GetTransform().SetPosition(StartOf(i, n));
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(Radius);
            c.SetHeight(Height);
            c.SetCenter({0, Height * 0.5f, 0});
            auto& rb = o.AddComponent<Rigidbody>();
            rb.SetFreezeRotation(true, true, true);
            Driver->Bodies.push_back(&rb);
        }
        E->RunFrame(0.f);  // starts the driver
    }
    void StepOnce() { E->RunFrame(Step); }
};

// ---- the raw side

struct RawQuery final : btCollisionWorld::ContactResultCallback {
    size_t Hits = 0;
    const btCollisionObject* Last = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other =
            a->getCollisionObject()->getUserIndex() == -7 ? b->getCollisionObject() : a->getCollisionObject();
        if (cp.getDistance() <= 0.f && other != Last) {
            ++Hits;
            Last = other;
        }
        return 0;
    }
};

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btScalar> groundVerts;
    std::vector<int> groundIdx{0, 2, 1, 0, 3, 2};
    std::unique_ptr<btTriangleIndexVertexArray> groundArray;
    std::unique_ptr<btCollisionShape> groundShape;
    std::unique_ptr<btCollisionObject> ground;
    btCapsuleShape capsule{Radius, Height - 2 * Radius};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btBoxShape box{btVector3(BoxHalf.x, BoxHalf.y, BoxHalf.z)};
    btSphereShape sphere{SphereRadius};
    btCollisionObject boxQuery, sphereQuery;
    size_t Found = 0;

    explicit RawScene(int n, CrowdTuning tuning = {}) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = tuning.SolverIterations;
        const float g = GroundHalf;
        groundVerts = {-g, 0, -g, g, 0, -g, g, 0, g, -g, 0, g};
        groundArray = std::make_unique<btTriangleIndexVertexArray>(2, groundIdx.data(), 3 * int(sizeof(int)), 4,
                                                                   groundVerts.data(), 3 * int(sizeof(btScalar)));
        if (tuning.PlaneGround)
            groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.f);
        else
            groundShape = std::make_unique<btBvhTriangleMeshShape>(groundArray.get(), true);
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape.get());
        world.addCollisionObject(ground.get());
        btVector3 inertia;
        capsule.calculateLocalInertia(1.f, inertia);
        for (int i = 0; i < n; ++i) {
            Vec3 p = StartOf(i, n);
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &capsule, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y + Height * 0.5f, p.z));
            auto b = std::make_unique<btRigidBody>(info);
            b->setAngularFactor(btVector3(0, 0, 0));
            world.addRigidBody(b.get());
            bodies.push_back(std::move(b));
        }
        boxQuery.setCollisionShape(&box);
        boxQuery.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(BoxCentre.x, BoxCentre.y, BoxCentre.z)));
        boxQuery.setUserIndex(-7);
        sphereQuery.setCollisionShape(&sphere);
        sphereQuery.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(SphereCentre.x, SphereCentre.y, SphereCentre.z)));
        sphereQuery.setUserIndex(-7);
    }
    ~RawScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }
    void StepOnce() {
        for (auto& b : bodies) {
            const btVector3& o = b->getWorldTransform().getOrigin();
            Vec3 v = Steer({o.x(), o.y() - Height * 0.5f, o.z()}, b->getLinearVelocity().y());
            b->setLinearVelocity(btVector3(v.x, v.y, v.z));
            b->activate(true);
        }
        RawQuery q1, q2;
        world.contactTest(&boxQuery, q1);
        world.contactTest(&sphereQuery, q2);
        Found += q1.Hits + q2.Hits;
        world.stepSimulation(Step, 0, Step);
    }
};

void BM_PhysicsStepRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool tuned = state.range(1) != 0;
    EngineScene engine(n, tuned ? TunedForCrowd : CrowdTuning{});
    RawScene raw(n, tuned ? TunedForCrowd : CrowdTuning{});
    // Let both settle onto the ground before measuring.
    for (int i = 0; i < 25; ++i) {
        engine.StepOnce();
        raw.StepOnce();
    }
    Bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { engine.StepOnce(); }, [&] { raw.StepOnce(); });
    const int64_t rounds = timing.Rounds();
    const double engineMs = timing.EngineMs();
    const double rawMs = timing.ReferenceMs();
    state.counters["engine_ms"] = engineMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = engineMs / rawMs;
    state.counters["engine_found"] = double(engine.Driver->Found) / double(rounds + 25);
    state.counters["raw_found"] = double(raw.Found) / double(rounds + 25);
    const std::string suffix = (tuned ? "_tuned_N" : "_N") + std::to_string(n);
    Bench::Record("physics_engine_ms" + suffix, engineMs);
    Bench::Record("physics_raw_ms" + suffix, rawMs);
    Bench::Record("physics_ratio" + suffix, engineMs / rawMs);
}
// The second argument picks the crowd tuning for both sides.
BENCHMARK(BM_PhysicsStepRatio)
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The engine's crowd step on the crowd tuning against the defaults. One engine lives at a time, so
// the two alternate in blocks of fresh scenes, each block timing the same stretch of the run.
void BM_PhysicsTunedVsDefault(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int Settle = 25, Measured = 20;
    double ms[2] = {0, 0};
    for (auto _ : state) {
        for (int which = 0; which < 2; ++which) {
            EngineScene scene(n, which ? TunedForCrowd : CrowdTuning{});
            for (int i = 0; i < Settle; ++i) scene.StepOnce();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < Measured; ++i) scene.StepOnce();
            ms[which] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    const double blocks = double(state.iterations()) * Measured;
    state.counters["default_ms"] = ms[0] / blocks;
    state.counters["tuned_ms"] = ms[1] / blocks;
    state.counters["ratio"] = ms[1] / ms[0];
    const std::string suffix = "_N" + std::to_string(n);
    Bench::Record("physics_default_ms" + suffix, ms[0] / blocks);
    Bench::Record("physics_tuned_ms" + suffix, ms[1] / blocks);
    Bench::Record("physics_tuned_vs_default" + suffix, ms[1] / ms[0]);
}
BENCHMARK(BM_PhysicsTunedVsDefault)->Arg(1000)->Iterations(8)->Unit(benchmark::kMillisecond);

// Heap allocations per call of the buffer queries (ray, sphere cast, all hits of a ray, box and
// sphere overlaps) on the crowd scene once it has settled.
void BM_PhysicsQueryAllocations(benchmark::State& state) {
    EngineScene scene(200);
    for (int i = 0; i < 25; ++i) scene.StepOnce();
    PhysicsWorld& w = PhysicsWorld::Instance();
    std::vector<Collider*> found(256);
    std::vector<RaycastHit> hits(64);
    size_t seen = 0;
    // The queries go round a circle of 100 places, so a warm-up lap has met every place.
    auto queries = [&](int k) {
        const float t = float(k % 100) * 0.0628f;
        const Vec3 c{std::sin(t) * 5.f, 1, std::cos(t) * 5.f};
        seen += size_t(w.OverlapBox(c, BoxHalf, Quat{1, 0, 0, 0}, std::span(found)));
        seen += size_t(w.OverlapSphere(c, SphereRadius, std::span(found)));
        seen += size_t(w.RaycastAll(c + Vec3(-20, 0, 0), {1, 0, 0}, std::span(hits)));
        seen += w.Raycast(c + Vec3(0, 10, 0), {0, -1, 0}).has_value() ? 1u : 0u;
        seen += w.SphereCast(c + Vec3(0, 10, 0), 0.3f, {0, -1, 0}).has_value() ? 1u : 0u;
    };
    for (int k = 0; k < 100; ++k) queries(k);  // the world's scratch lists grow once
    uint64_t allocations = 0, calls = 0;
    int k = 0;
    for (auto _ : state) {
        Testing::AllocationScope scope;
        queries(k++);
        allocations += scope.Count();
        calls += 5;
    }
    const double perCall = calls ? double(allocations) / double(calls) : 0.0;
    state.counters["allocs_per_call"] = perCall;
    state.counters["found_per_call"] = calls ? double(seen) / double(calls) : 0.0;
    Bench::Record("query_allocs_per_call", perCall);
}
BENCHMARK(BM_PhysicsQueryAllocations)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
