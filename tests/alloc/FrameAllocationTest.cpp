// Steady play allocates nothing: the booted game's headless frames, counted by the replaced
// operator new, and a frame that does allocate to show the count sees it.
#include "tests/alloc/AllocationCounter.h"

#include "core/runtime/scenes/SceneManager.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "platform/render/TextMesh.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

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
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [&] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(120);  // tweens, first searches and lazily made buffers settle
    const std::vector<uint64_t> counts = CountFrames(120);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], 0u) << "frame " << i << " of the steady run";
}

TEST_F(FrameAllocationTest, AFrameThatAllocatesIsCounted) {
    Platform::SceneObject::Create("Careless").AddComponent<AllocatesEachFrame>();
    StepFrames(2);
    for (uint64_t count : CountFrames(5)) EXPECT_GE(count, 1u);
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
