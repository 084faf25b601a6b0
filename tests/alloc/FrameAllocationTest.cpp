// Steady play allocates nothing: the booted game's headless frames and a minute of play driven by
// the autoplay driver, counted by the replaced operator new, and a frame that does allocate to show
// the count sees it.
#include "tests/alloc/AllocationCounter.h"

#include "app/AutoplayDriver.h"
#include "app/GameStart.h"
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/pause/GamePause.h"
#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Random.h"
#include "platform/loop/Time.h"
#include "platform/loop/WorkerDelay.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class FrameAllocationTest : public Testing::EngineTest {
protected:
    FrameAllocationTest() {
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
    }
    ~FrameAllocationTest() override { Testing::ResetFrameworkStatics(); }

    // Allocations of each of `frames` frames.
    std::vector<uint64_t> CountFrames(int frames) {
        std::vector<uint64_t> counts;
        counts.reserve(size_t(frames));
        for (int i = 0; i < frames; ++i) {
            Testing::AllocationScope scope;
            StepFrames(1);
            counts.push_back(scope.Count());
        }
        return counts;
    }
};

// Keeps a growing list, as careless per-frame code would.
class AllocatesEachFrame : public Platform::Component {
public:
    void OnFrame() override { _names.push_back(std::string(40, 'x')); }
    std::vector<std::string> _names;
};

TEST_F(FrameAllocationTest, SteadyFramesOfTheBootedGameAllocateNothing) {
    // Worker jobs held back as on a busy machine, so that the next level's parse overlaps the
    // frames below unless it is waited for.
    struct HeldWorkers {
        HeldWorkers() { Platform::WorkerDelay::Set(50); }
        ~HeldWorkers() { Platform::WorkerDelay::Set(0); }
    } held;
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [&] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(120);  // tweens, first searches and lazily made buffers settle
    // The next level's file is parsed on another thread while this one plays, and the counter
    // counts every thread.
    Platform::SceneLoader::Instance().WaitForPrefetch();
    const std::vector<uint64_t> counts = CountFrames(120);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], 0u) << "frame " << i << " of the steady run";
}

// The game as the executable runs it, steered by the autoplay driver. No log capture: it would
// format every debug line, which the game leaves unformatted.
class SteadyPlayAllocationTest : public ::testing::Test {
protected:
    SteadyPlayAllocationTest() {
        // The generator's own start, as in the executable and the benchmark.
        Platform::Random::Seed(0x43727573686c696eull);
        _engine = std::make_unique<Platform::Engine>();
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        _engine->AddService<Core::GamePause>();
        Core::Settings::Initializer::Initializer::SetIsInitialized(false);
    }
    ~SteadyPlayAllocationTest() override {
        _engine.reset();
        Testing::ResetFrameworkStatics();
    }

    // Objects held by every pool, in use or not.
    static size_t PooledObjects() {
        size_t n = 0;
        if (const Core::PoolsManager* pools = Core::PoolsManager::Instance())
            for (const auto& [group, data] : pools->Groups())
                for (const auto& [name, pool] : data.Pools)
                    if (const Core::Pool* p = pool.Get()) n += p->AllItems().Size();
        return n;
    }

    // The driver's events for the next frame, queued as a finger's would be (the driver is no part
    // of the game, so its own work is not counted).
    void Drive(Crushline::App::AutoplayDriver& driver) {
        _events.clear();
        driver.Decide(Platform::Time::FrameCount(), _events);
        for (const Platform::InputScriptEvent& e : _events) Platform::InputScript::Queue(e, _engine->Input());
    }
    void RunFrame() { _engine->RunFrame(1.f / 60.f); }

private:
    std::unique_ptr<Platform::Engine> _engine;
    std::vector<Platform::InputScriptEvent> _events;
};

// Level 1's yard with more zombies than the driver kills in its first minute and a half (the
// crowded yard), played as the game is played. After the first minute the frames hunt, kill, drop
// and gather loot, sell and buy. Play there still reaches new highs (more loot on the ground than
// ever): a pool then makes clones, and a list grows to a size it never had. So a frame in which no
// pool grew must take no memory it gives back within the counted frames: nothing made per frame or
// per event and thrown away, and, as the lists that objects join when shown keep room for every
// object made, no memory taken at all.
TEST_F(SteadyPlayAllocationTest, PlayAfterTheFirstMinuteTakesNoMemoryItGivesBack) {
    Crushline::App::StartGame("crowdedyard");
    Crushline::App::AutoplayOptions options;
    options.StayOnLevel = true;
    Crushline::App::AutoplayDriver driver(options);
    while (Platform::Time::GameTime() < 60.0 && !driver.Stuck()) {
        Drive(driver);
        RunFrame();
    }
    ASSERT_FALSE(driver.Stuck()) << driver.StuckReason();
    auto level = []() -> const Crushline::LevelProgression* {
        const Crushline::WorldManager* world = Crushline::WorldManager::Instance();
        return world ? world->LevelProgression() : nullptr;
    };
    ASSERT_NE(level(), nullptr);
    const int killedBefore = level()->EnemiesKilled();
    constexpr int Frames = 600;
    std::vector<bool> poolGrew(Frames, false);
    std::vector<uint64_t> taken(Frames, 0);
    uint64_t allocations = 0;
    Testing::ChurnScope churn;
    for (int i = 0; i < Frames; ++i) {
        churn.Pause();
        Drive(driver);
        const size_t pooled = PooledObjects();
        churn.SetTag(i);
        churn.Resume();
        Testing::AllocationScope scope;
        RunFrame();
        taken[size_t(i)] = scope.Count();
        allocations += scope.Count();
        poolGrew[size_t(i)] = PooledObjects() > pooled;
    }
    churn.Pause();
    ASSERT_FALSE(churn.Overflowed());
    int grewFrames = 0;
    for (int i = 0; i < Frames; ++i) {
        if (poolGrew[size_t(i)]) {
            ++grewFrames;
            continue;
        }
        EXPECT_EQ(churn.ReturnedOf(i), 0u)
            << "blocks allocated in frame " << i << " after the first minute and given back by the end";
        EXPECT_EQ(taken[size_t(i)], 0u) << "blocks taken in frame " << i
                                        << ", in which no pool grew (lists are sized when their objects are made)";
    }
    EXPECT_LT(grewFrames, Frames / 10) << "pools grew in few frames (" << allocations << " blocks taken, "
                                       << churn.Held() << " kept)";
    ASSERT_NE(level(), nullptr);
    EXPECT_GT(level()->EnemiesKilled(), killedBefore) << "the counted frames were play, not a car at rest";
    EXPECT_LT(level()->EnemiesKilled(), level()->EnemiesCount()) << "zombies were left to hunt to the end";
}

TEST_F(FrameAllocationTest, AFrameThatAllocatesIsCounted) {
    Platform::SceneObject::Create("Careless").AddComponent<AllocatesEachFrame>();
    StepFrames(2);
    for (uint64_t count : CountFrames(5)) EXPECT_GE(count, 1u);
}

// Clones made at rest with the level and first handed out in play (a new high of loot on the
// ground): showing them, their trails and per-frame work, and taking them back take no memory.
TEST_F(FrameAllocationTest, PooledClonesMadeAtRestComeAndGoWithoutMemory) {
    using namespace Platform;
    SceneObject& spark = SceneObject::Create("Spark");
    spark.AddComponent<TrailRenderer>();
    spark.AddComponent<AllocatesEachFrame>().SetEnabled(false);  // a frame hook that stays quiet
    constexpr int Count = 40;
    Core::Pool& pool = Core::Pool::Create(spark, Count, "Sparks", nullptr, Core::PoolType::Default);
    StepFrames(2);
    ASSERT_EQ(pool.DisabledItems().Size(), size_t(Count));
    std::vector<SceneObject*> out;
    out.reserve(Count);
    Testing::AllocationScope scope;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < Count; ++i) out.push_back(pool.Get());
        StepFrames(1);
        for (SceneObject* o : out) pool.Return(*o);
        out.clear();
        StepFrames(1);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(pool.AllItems().Size(), size_t(Count)) << "no clone was made in play";
}

TEST_F(FrameAllocationTest, GatheringADrawnFrameAllocatesNothingOnceWarm) {
    using namespace Platform;
    SceneObject& cam = SceneObject::Create("camera");
    cam.GetTransform().SetPosition({0, 10, -20});
    cam.GetTransform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>();
    SceneObject::Create("sun").AddComponent<Light>();
    Material& stone = Material::Create("Stone", {0.5f, 0.5f, 0.5f});
    Material& glass = Material::Create("Glass", {1, 1, 1, 0.5f});
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = SceneObject::Create("box");
        o.GetTransform().SetPosition({float(i % 10) * 2.f - 10.f, 0, float(i / 10) * 2.f});
        o.AddComponent<MeshFilter>().SetShape(i % 3 ? PrimitiveShape::Box : PrimitiveShape::Sphere);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(i % 7 ? stone : glass);
        if (i % 5 == 0) r.GetMaterial().SetColor({1, 0, 0, i % 7 ? 1.f : 0.5f});
    }
    TextMesh& label = SceneObject::Create("label").AddComponent<TextMesh>();
    label.SetText("Level 3\nZombies left: 120");
    RenderService& render = RenderService::Instance();
    int draws = 0;
    // What a drawn frame does on the CPU: the UI queues its quads and text, the frame is gathered.
    auto frame = [&](int i) {
        render.DrawScreenQuad({10, 10, 200, 40}, {0, 0, 0, 0.5f}, "textures/ui/JoystickBase.png");
        render.DrawScreenText("Money " + std::to_string(1000 + i % 10), {20, 900}, 24, Rgba::White());
        render.DrawScreenText("A long line of text that no small-string buffer holds", {20, 800}, 18, Rgba::White());
        draws = render.BuildFrame().DrawCallCount();
        StepFrames(1);
    };
    for (int i = 0; i < 5; ++i) frame(i);
    Testing::AllocationScope scope;
    for (int i = 0; i < 20; ++i) frame(i);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GE(draws, 5) << "the frame had something in it";
}

}  // namespace
