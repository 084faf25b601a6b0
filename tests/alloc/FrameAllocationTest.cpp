// Steady play allocates nothing: the booted game's headless frames, counted by the replaced
// operator new, and a frame that does allocate to show the count sees it.
#include "tests/alloc/AllocationCounter.h"

#include "core/runtime/scenes/SceneManager.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/object/SceneObject.h"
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

}  // namespace
