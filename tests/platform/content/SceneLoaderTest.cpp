// Scenes by build index: synchronous loads arriving next frame, asynchronous loads over several
// frames, single and additive modes, unloads, notifications, the active scene and request errors.
#include "platform/content/ContentError.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace {

using namespace Platform;
using Testing::ContentProbe;
using ::testing::ElementsAre;

// The tests request loads and unloads by build index, step frames by hand and compare what the
// loader shows before and after each step. The fixture turns the loader's two notifications into
// strings in Events, so one list comparison checks which scenes came and went, in what order and
// in which mode. ContentProbe's log does the same for the hooks of the objects inside the scenes.
// Requests return an operation that is polled for completion, progress and failure. Tests that
// need broken or removable files switch to scratch content and write their own build list first.
class SceneLoaderTest : public Testing::ContentTest {
protected:
    SceneLoaderTest() {
        Loader().OnSceneLoaded.Subscribe([this](Scene& s, LoadSceneMode mode) {
            Events.push_back("loaded:" + s.Name() + ":" + std::to_string(s.BuildIndex()) +
                             (mode == LoadSceneMode::Single ? ":single" : ":additive"));
        });
        // Only the name is recorded here, so an unload reads "unloaded:Second" while a load reads
        // "loaded:Second:1:additive".
        Loader().OnSceneUnloaded.Subscribe([this](Scene& s) { Events.push_back("unloaded:" + s.Name()); });
    }
    // Grows for the whole test, including loads done as preparation, so tests clear it before the
    // step they want to observe.
    std::vector<std::string> Events;
};

TEST_F(SceneLoaderTest, BuildListGivesNamesAndCount) {
    EXPECT_EQ(Loader().SceneCount(), 3);
    EXPECT_EQ(Loader().SceneName(0), "Main");
    EXPECT_EQ(Loader().SceneName(1), "Second");
    EXPECT_EQ(Loader().SceneName(2), "Third");
    EXPECT_EQ(Loader().BuildIndexOf("Third"), 2);
    // An unknown name gives -1, whereas an index outside the build throws, as the next test shows.
    EXPECT_EQ(Loader().BuildIndexOf("Nope"), -1);
}

TEST_F(SceneLoaderTest, RequestsOutsideTheBuildThrowACatchableError) {
    EXPECT_THROW((void)Loader().SceneName(3), SceneRequestError);
    EXPECT_THROW((void)Loader().LoadScene(3, LoadSceneMode::Single), SceneRequestError);
    EXPECT_THROW((void)Loader().LoadSceneAsync(-1, LoadSceneMode::Additive), SceneRequestError);
    EXPECT_THROW((void)Loader().UnloadSceneAsync(1), SceneRequestError);  // not loaded
    // Refused requests must leave nothing queued, or a later frame would try to carry them out.
    EXPECT_EQ(Loader().PendingCount(), 0u);
}

TEST_F(SceneLoaderTest, SynchronousLoadArrivesAtTheStartOfTheNextFrame) {
    auto op = Loader().LoadScene(1, LoadSceneMode::Additive);
    EXPECT_FALSE(op->IsDone());
    // Even a synchronous load stays invisible until a frame starts: the operation is open, the
    // scene cannot be found and no notification has gone out.
    EXPECT_EQ(Loader().FindScene(1), nullptr);
    EXPECT_TRUE(Events.empty());
    StepFrames(1);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    Scene* scene = Loader().FindScene(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, Loader().FindScene("Second"));
    EXPECT_EQ(scene->BuildIndex(), 1);
    EXPECT_EQ(scene->Path(), "scenes/Second.json");
    EXPECT_THAT(Events, ElementsAre("loaded:Second:1:additive"));
    // The hooks have already run by the end of the arrival frame, with OnCreate ahead of OnEnable.
    EXPECT_THAT(ContentProbe::Log(), ElementsAre("OnCreate:SecondRoot/second", "OnEnable:SecondRoot/second"));
    // Additive loads leave the active scene alone; new objects go to the active scene once it is set.
    EXPECT_NE(&Loader().ActiveScene(), scene);
    Loader().SetActiveScene(*scene);
    EXPECT_EQ(SceneObject::Create("Fresh").GetScene(), scene);
}

TEST_F(SceneLoaderTest, SingleModeKeepsSurvivorsAndRemovesTheRestInOrder) {
    Scene& second = LoadNow(1, LoadSceneMode::Single);
    Scene& third = LoadNow(2);
    // SecondOther (with its child) is marked to survive.
    SceneObject& survivor = second.Roots()[1]->GetObject();
    // The object moves to the persistent scene at once, not at the next load, as the check on its
    // scene below confirms.
    survivor.KeepAcrossSceneLoads();
    // Still SecondRoot: the survivor was at index 1, so its leaving does not shift index 0. The
    // Refs are taken before the load because they turn false once their object is destroyed, while
    // a plain reference would dangle.
    Ref<SceneObject> secondRoot(&second.Roots()[0]->GetObject());
    Ref<SceneObject> thirdRoot(&third.Roots()[0]->GetObject());
    Ref<SceneObject> kept(&survivor);
    EXPECT_EQ(survivor.GetScene(), &Engine().PersistentScene());
    // Drops the entries left by the two preparing loads, so the lists below hold only what the
    // single load causes.
    Events.clear();
    ContentProbe::Log().clear();

    auto op = Loader().LoadScene(0, LoadSceneMode::Single);
    StepFrames(1);
    ASSERT_TRUE(op->IsDone());
    // Both old scenes are gone before the new one is announced, and they leave in the order they
    // were loaded.
    EXPECT_THAT(Events, ElementsAre("unloaded:Second", "unloaded:Third", "loaded:Main:0:single"));
    EXPECT_FALSE(secondRoot);
    EXPECT_FALSE(thirdRoot);
    ASSERT_TRUE(kept);
    // Marking the parent is enough: its child survives along with it.
    EXPECT_EQ(kept->GetTransform().ChildCount(), 1);
    EXPECT_EQ(Loader().FindScene(1), nullptr);
    EXPECT_EQ(Loader().FindScene(2), nullptr);
    ASSERT_NE(Loader().FindScene(0), nullptr);
    EXPECT_EQ(&Loader().ActiveScene(), Loader().FindScene(0));
    // The persistent scene holds the survivor but is not listed among the loaded scenes.
    EXPECT_EQ(Loader().LoadedScenes(), std::vector<Scene*>{Loader().FindScene(0)});
    // The removed objects went through OnDisable and OnDestroy.
    auto& log = ContentProbe::Log();
    // Counts single entries instead of comparing the whole log, so hooks of other objects do not
    // matter here. Exactly one also rules out a hook running twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnDisable:SecondRoot/second"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:SecondRoot/second"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:ThirdRoot/third"), 1);
}

TEST_F(SceneLoaderTest, AsynchronousLoadRaisesProgressOverSeveralFramesBeforeDone) {
    // A small budget forces the load to spread over several frames; with a large one there might
    // be no intermediate progress to observe.
    Loader().SetObjectsPerFrame(2);
    auto op = Loader().LoadSceneAsync(0, LoadSceneMode::Additive);
    std::vector<float> progress;
    int frames = 0;
    // The frame limit turns a load that never finishes into a failed assertion below instead of a
    // hang.
    while (!op->IsDone() && frames < 600) {
        EXPECT_EQ(Loader().FindScene(0), nullptr) << "visible before done";
        EXPECT_TRUE(Events.empty());
        StepFrames(1);
        ++frames;
        // The value from the finishing frame is left out, which is what allows the later check
        // that every recorded value is below 1.
        if (!op->IsDone()) progress.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed()) << op->Error();
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    // Keeps only positive values that exceed the one before. For example 0, 0.3, 0.3, 0.6 becomes
    // 0.3, 0.6, which just meets the required two. Plateaus are therefore allowed, but a jump
    // straight from 0 to done is not.
    std::vector<float> rising;
    for (float p : progress)
        if (p > 0.f && (rising.empty() || p > rising.back())) rising.push_back(p);
    EXPECT_GE(rising.size(), 2u) << "progress rose over fewer than two frames";
    // The full list may stand still between frames but must never fall.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    for (float p : progress) EXPECT_LT(p, 1.f);
    EXPECT_THAT(Events, ElementsAre("loaded:Main:0:additive"));
    ASSERT_NE(Loader().FindScene(0), nullptr);
    EXPECT_EQ(Loader().FindScene(0)->Roots().size(), 3u);
}

TEST_F(SceneLoaderTest, AsynchronousLoadThatDoesNotWaitForItsParseLetsFramesPass) {
    // Frames no longer wait for the file to be parsed, so the number of frames needed depends on
    // real time.
    Loader().SetWaitForParse(false);
    auto op = Loader().LoadSceneAsync(1, LoadSceneMode::Additive);
    for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
        StepFrames(1);
        // Gives the parse real time to run; without the sleep all 2000 frames could pass before it
        // ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed()) << op->Error();
    EXPECT_THAT(Events, ElementsAre("loaded:Second:1:additive"));
}

TEST_F(SceneLoaderTest, AsynchronousUnloadFinishesAtTheNextFrame) {
    Scene& second = LoadNow(1);
    Ref<SceneObject> root(&second.Roots()[0]->GetObject());
    Events.clear();
    auto op = Loader().UnloadSceneAsync(1);
    // Until the next frame the scene can still be found and its objects are alive, so the caller
    // may go on using them after the request.
    EXPECT_EQ(Loader().FindScene(1), &second);
    EXPECT_TRUE(root);
    StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_THAT(Events, ElementsAre("unloaded:Second"));
    EXPECT_EQ(Loader().FindScene(1), nullptr);
    EXPECT_FALSE(root);
}

TEST_F(SceneLoaderTest, BadContentFailsTheLoadWithTheFileAndPlaceAndLeavesNothing) {
    UseScratchContent();
    // Index 0 has valid JSON with a wrong field type, index 1 is not valid JSON at all: the two
    // fail at different stages.
    Write("build.json", R"({"scenes": ["scenes/Bad.json", "scenes/Unparsable.json"]})");
    Write("scenes/Bad.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Testing::ContentProbe", "_speed": "x"}]}]})");
    Write("scenes/Unparsable.json", "{");
    // Taken before the request, so objects left over from a half-built scene would show up as a
    // difference.
    size_t before = Engine().ObjectCount();

    auto op = Loader().LoadSceneAsync(0, LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
    EXPECT_TRUE(op->Failed());
    EXPECT_THAT(op->Error(),
                ::testing::HasSubstr("scenes/Bad.json: /objects/0/components/0/_speed: expected a number"));
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "scenes/Bad.json"));
    // Destroyed objects stay in memory until the end of their frame, so one more frame passes
    // before counting.
    StepFrames(1);
    EXPECT_EQ(Engine().ObjectCount(), before);
    EXPECT_EQ(Loader().FindScene(0), nullptr);
    // The request was for single mode, yet nothing was unloaded either: a load that fails does not
    // clear the scenes already there.
    EXPECT_TRUE(Events.empty());
    // No probe hook ran, so the faulty scene's objects never came to life.
    EXPECT_TRUE(ContentProbe::Log().empty());

    // A synchronous request reads the file at once: an unparsable one throws to the caller.
    EXPECT_THROW((void)Loader().LoadScene(1, LoadSceneMode::Additive), ContentError);
}

TEST_F(SceneLoaderTest, APrefetchedSceneLoadsFromItsParsedFile) {
    UseScratchContent();
    Write("build.json", R"({"scenes": ["scenes/A.json", "scenes/B.json", "scenes/Unparsable.json"]})");
    Write("scenes/A.json", R"({"objects": [{"name": "A"}]})");
    Write("scenes/B.json", R"({"objects": [{"name": "B"}]})");
    Write("scenes/Unparsable.json", "{");
    Loader().Prefetch(7);
    EXPECT_EQ(Loader().PrefetchedIndex(), -1) << "an index outside the build is ignored";
    // Synchronous and asynchronous loads take the parsed file: it is not read again.
    for (bool async : {false, true}) {
        const int index = async ? 1 : 0;
        Loader().Prefetch(index);
        EXPECT_EQ(Loader().PrefetchedIndex(), index);
        Loader().Prefetch(index);  // asked again while it runs: the same one
        // Lets the prefetch finish reading before the file is deleted on the next line; removing
        // it too early would make the prefetch itself fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // With the file gone, a load that read it again could not succeed, so success below proves
        // that the prefetched copy was used.
        std::filesystem::remove(ContentRoot::Resolve(async ? "scenes/B.json" : "scenes/A.json"));
        auto op = async ? Loader().LoadSceneAsync(index, LoadSceneMode::Additive)
                        : Loader().LoadScene(index, LoadSceneMode::Additive);
        // The prefetch is used up by the request itself, before any frame has run.
        EXPECT_EQ(Loader().PrefetchedIndex(), -1) << "used once";
        ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
        EXPECT_FALSE(op->Failed()) << op->Error();
        ASSERT_NE(op->GetScene(), nullptr);
        EXPECT_EQ(op->GetScene()->Roots().size(), 1u);
    }
    // A prefetched file that does not parse fails its load as a fresh read would.
    Loader().Prefetch(2);
    EXPECT_THROW((void)Loader().LoadScene(2, LoadSceneMode::Additive), ContentError);
    // Has to be asked for again, because the failed load above already used up the first prefetch.
    Loader().Prefetch(2);
    auto failed = Loader().LoadSceneAsync(2, LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return failed->IsDone(); }));
    EXPECT_TRUE(failed->Failed());
    // Another build list drops the prefetch.
    Loader().Prefetch(2);
    // An index has meaning only within one build list, so a prefetch kept across a reload could
    // belong to a different scene.
    Loader().ReloadBuild();
    EXPECT_EQ(Loader().PrefetchedIndex(), -1);
}

}  // namespace
