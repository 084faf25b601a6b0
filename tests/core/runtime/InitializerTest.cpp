// The boot: settings lookups, service creation by flags, loader polling and the timing of the
// first scene request.
#include "core/runtime/boot/BootFailure.h"
#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/boot/OtherSettings.h"
#include "core/runtime/boot/ServiceInitializer.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/prefs/PrefsSettingsManager.h"
#include "tests/core/runtime/RuntimeFixture.h"

#include "platform/loop/Time.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace RuntimeTests {

// The boot clones the loaders from templates, so the tests have no handle on them and read their
// calls here. It outlives a test and is emptied in the fixture's constructor.
std::vector<std::string> g_loaderCalls;

// A loader that reports loaded `_framesToLoad` frames after StartLoad (0: at once).
class FrameLoader : public Core::ServiceInitializer {
public:
    // The field names are the keys used in the template JSON. A key left out keeps the member's
    // default, so LoaderNow, which gives no frame count, is loaded at once.
    static void Reflect(Platform::TypeBuilder& b) {
        ServiceInitializer::Reflect(b);
        b.Field("_label", &FrameLoader::_label);
        b.Field("_framesToLoad", &FrameLoader::_framesToLoad);
    }
    void StartLoad() override {
        _startFrame = Platform::Time::FrameCount();
        g_loaderCalls.push_back(_label + ".StartLoad");
    }
    // With 3 frames and a start in frame 10 this is false through frame 12 and true from 13. Each
    // call that finds it loaded adds an entry, so polling a finished loader again would show up in
    // the log.
    bool IsLoaded() override {
        const bool loaded = Platform::Time::FrameCount() - _startFrame >= _framesToLoad;
        if (loaded) g_loaderCalls.push_back(_label + ".Loaded@" + std::to_string(Platform::Time::FrameCount()));
        return loaded;
    }

private:
    std::string _label;
    int _framesToLoad = 0;
    int64_t _startFrame = 0;
};

}  // namespace RuntimeTests

// Makes the type known under the name that the "type" entries of the templates use.
PLATFORM_REGISTER_TYPE(RuntimeTests::FrameLoader);

namespace {

using Core::Settings::Initializer::Initializer;

// Writes a complete, sound set of boot content, which each test then completes with its own
// settings before calling Boot().
class InitializerTest : public Testing::RuntimeTest {
protected:
    InitializerTest() {
        // The initialized state is static, and a boot that finds it set does nothing, so it has to
        // be cleared before each test.
        Initializer::ResetForTests();
        RuntimeTests::g_loaderCalls.clear();
        WriteBuild(4);
        // The chain runs Root, F0, F1, F2, Seq, S3 with build indexes 0 to 3. A boot without saved
        // progress starts at F0 and moves on to F1 when it requests the first scene, hence the 0
        // and 1 in the checks of Current().
        Write("levels/F0.json",
              R"({"type": "Core::Levels::LevelNode", "BuildIndex": 0, "ConnectedTo": {"asset": "levels/F1.json"}})");
        Write("levels/F1.json",
              R"({"type": "Core::Levels::LevelNode", "BuildIndex": 1, "ConnectedTo": {"asset": "levels/F2.json"}})");
        Write("levels/F2.json",
              R"({"type": "Core::Levels::LevelNode", "BuildIndex": 2, "ConnectedTo": {"asset": "levels/Seq.json"}})");
        Write("levels/Seq.json",
              R"({"type": "Core::Levels::SequenceNode", "ConnectedTo": {"asset": "levels/S3.json"}})");
        Write("levels/S3.json", R"({"type": "Core::Levels::LevelNode", "BuildIndex": 3})");
        Write("levels/Root.json", R"({"type": "Core::Levels::RootNode", "ConnectedTo": {"asset": "levels/F0.json"}})");
        Write("levels/Tree.json", R"({"type": "Core::Levels::LevelsTree", "RootNode": {"asset": "levels/Root.json"}})");
        Write("resources/Core/LevelsTreeManager.json",
              R"({"type": "Core::Settings::LevelsTreeManager", "_levelsTree": {"asset": "levels/Tree.json"}})");
        // Only the type is given, so the tests that do not overwrite this file run with the
        // defaults.
        Write("resources/Core/OtherSettings.json", R"({"type": "Core::Settings::OtherSettings"})");
        // A needs three frames and B one, so B finishes first although A is listed ahead of it.
        Write(
            "templates/A.json",
            R"({"name": "LoaderA", "components": [{"type": "RuntimeTests::FrameLoader", "_label": "A", "_framesToLoad": 3}]})");
        Write(
            "templates/B.json",
            R"({"name": "LoaderB", "components": [{"type": "RuntimeTests::FrameLoader", "_label": "B", "_framesToLoad": 1}]})");
        Write("templates/Now.json",
              R"({"name": "LoaderNow", "components": [{"type": "RuntimeTests::FrameLoader", "_label": "X"}]})");
        Write("templates/Cheat.json", R"({"name": "CheatMenu"})");
    }
    ~InitializerTest() override { Initializer::ResetForTests(); }

    // `fields` is a bare list of JSON members without braces. The comma is added only when there
    // are some, so an empty string still gives valid JSON. Has to be called before Boot(), which
    // reads the file.
    void WriteInit(const std::string& fields) {
        Write("resources/Core/InitializeSettingsManager.json",
              R"({"type": "Core::Settings::InitializeSettingsManager")" + (fields.empty() ? "" : ", " + fields) + "}");
    }
    // The boot starts inside AddComponent, so its services and its first requests can be checked
    // as soon as this returns.
    Initializer& Boot() { return Platform::SceneObject::Create("Boot").AddComponent<Initializer>(); }

    /// The root object of that name in any scene, or null.
    Platform::SceneObject* FindRoot(const std::string& name) {
        // Template scenes count as empty, so the stored original of a clone such as CheatMenu is
        // not taken for the clone itself. Destroyed roots are passed over too.
        for (const auto& scene : Engine().Scenes())
            for (Platform::Transform* t :
                 scene->Kind() == Platform::SceneKind::Templates ? std::vector<Platform::Transform*>{} : scene->Roots())
                if (t->GetObject().IsAlive() && t->GetObject().Name() == name) return &t->GetObject();
        return nullptr;
    }
    /// The build index of the level order's current node (1 once the boot asked for the UI scene).
    int Current() { return Core::LevelsTreeController::Instance()->CurrentLevelNode()->BuildIndex; }
};

TEST_F(InitializerTest, NoLoadersRequestsTheFirstSceneInsideCreationOnce) {
    WriteInit(R"("InputController": false)");
    Boot();
    EXPECT_TRUE(Initializer::IsInitialized());
    EXPECT_EQ(Current(), 1);
    // The scene is only queued at this point and is loaded by the frames stepped below.
    EXPECT_EQ(Platform::SceneLoader::Instance().PendingCount(), 1u);
    StepFrames(5);
    // Still 1 after five more frames, so the level order was not advanced a second time.
    EXPECT_EQ(Current(), 1);
    EXPECT_TRUE(Core::SceneManager::Instance()->IsSceneLoaded("1"));
}

TEST_F(InitializerTest, OneLoaderLoadedAtOnceIsStartedOnceAndTheLoadComesNextFrame) {
    WriteInit(R"("InputController": false, "ServiceInitializers": [{"template": "templates/Now.json"}])");
    // No frame passes during Boot(), so the start and the first poll both carry this number.
    const int64_t bootFrame = Platform::Time::FrameCount();
    Initializer& boot = Boot();
    EXPECT_THAT(RuntimeTests::g_loaderCalls,
                ::testing::ElementsAre("X.StartLoad", "X.Loaded@" + std::to_string(bootFrame)));
    EXPECT_TRUE(boot.PendingLoaders().empty());
    // The list of loaders is already empty, yet the request waits for the routine to resume,
    // unlike in a boot without loaders.
    EXPECT_EQ(Current(), 0);
    StepFrames(1);  // the routine resumes at this frame's end
    EXPECT_EQ(Current(), 1);
    StepFrames(3);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(std::count(RuntimeTests::g_loaderCalls.begin(), RuntimeTests::g_loaderCalls.end(), "X.StartLoad"), 1);
}

TEST_F(InitializerTest, TwoLoadersFinishingInDifferentFramesAndEmptyEntriesSkipped) {
    WriteInit(
        R"("InputController": false, "ServiceInitializers": [null, {"template": "templates/A.json"}, {"template": "templates/B.json"}])");
    Initializer& boot = Boot();
    // Neither loader is ready at the first poll, so no Loaded entry exists yet. The null entry
    // leaves no trace either, as two loaders are pending and not three.
    EXPECT_THAT(RuntimeTests::g_loaderCalls, ::testing::ElementsAre("A.StartLoad", "B.StartLoad"));
    EXPECT_EQ(boot.PendingLoaders().size(), 2u);
    // Each value holds the first frame in which its event was seen, with -1 for not yet. The loop
    // ends at the scene request or after eight frames, so a boot that hangs fails the checks below
    // and does not run on.
    int requestedAt = -1, emptiedAt = -1, bRemovedAt = -1;
    for (int frame = 1; frame <= 8 && requestedAt < 0; ++frame) {
        StepFrames(1);
        if (boot.PendingLoaders().size() == 1 && bRemovedAt < 0) {
            bRemovedAt = frame;
            EXPECT_EQ(boot.PendingLoaders().front()->GetObject().Name(), "LoaderA");
        }
        if (boot.PendingLoaders().empty() && emptiedAt < 0) emptiedAt = frame;
        if (Current() == 1) requestedAt = frame;
    }
    // B is dropped two frames before A; the load is requested in the frame after A's pass.
    ASSERT_GT(bRemovedAt, 0);
    // The wait times of 3 and 1 frames put the two removals 2 frames apart. If B goes in frame 1,
    // the list is empty in frame 3 and the scene is requested in frame 4.
    EXPECT_EQ(emptiedAt, bRemovedAt + 2);
    EXPECT_EQ(requestedAt, emptiedAt + 1);
    EXPECT_THAT(RuntimeTests::g_loaderCalls, ::testing::Contains(::testing::StartsWith("B.Loaded")));
}

TEST_F(InitializerTest, FlagsDecideWhichServicesExist) {
    WriteInit(R"("InputController": true, "MonoUpdator": false, "NetworkConnection": false, "TapticManager": false)");
    Boot();
    // The first three have no entry in the settings above and exist all the same; only
    // InputController depends on its flag here. They have to be in the persistent scene to outlive
    // the Single load of the UI.
    for (const char* name : {"SceneManager", "LevelsTreeController", "PoolsManager", "InputController"}) {
        Platform::SceneObject* o = FindRoot(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->GetScene()->Kind(), Platform::SceneKind::Persistent) << name;
    }
    for (const char* name : {"MonoUpdator", "NetworkConnection", "TapticManager"})
        EXPECT_EQ(FindRoot(name), nullptr) << name;
}

TEST_F(InitializerTest, InputServiceOffMeansNoObject) {
    WriteInit(R"("InputController": false)");
    Boot();
    EXPECT_EQ(FindRoot("InputController"), nullptr);
    // Guards against passing merely because the boot created nothing at all.
    EXPECT_NE(FindRoot("SceneManager"), nullptr);
}

TEST_F(InitializerTest, CheatMenuNeedsBothFlags) {
    struct Case {
        const char* flags;
        bool cloned;
    };
    const Case cases[] = {
        {R"("CheatManager": true, "IsIncludeCheatManagerInBuild": false)", false},
        {R"("CheatManager": false, "IsIncludeCheatManagerInBuild": true)", false},
        {R"("CheatManager": true, "IsIncludeCheatManagerInBuild": true)", true},
    };
    for (const Case& c : cases) {
        // Every case boots afresh under the same paths. The initialized flag, the asset store, the
        // settings cache and the framework statics each outlive a boot, and one left over could
        // make the next boot do nothing or read the previous flags.
        Initializer::ResetForTests();
        Platform::AssetStore::Instance().Clear();
        Core::Settings::Settings::ResetForTests();
        ResetStatics();
        WriteInit(
            std::string(R"("InputController": false, "CheatManagerTemplate": {"template": "templates/Cheat.json"}, )") +
            c.flags);
        Boot();
        EXPECT_EQ(FindRoot("CheatMenu") != nullptr, c.cloned) << c.flags;
        // Without this, a case placed after one that clones the menu would find the old clone and
        // take it for its own.
        if (Platform::SceneObject* cheat = FindRoot("CheatMenu")) Platform::Destroy(*cheat);
        StepFrames(1);
    }
}

TEST_F(InitializerTest, FrameRateOnlyWhenAskedButMultiTouchAlways) {
    Write(
        "resources/Core/OtherSettings.json",
        R"({"type": "Core::Settings::OtherSettings", "IsSetTargetFrameRate": false, "TargetFrameRate": 30, "IsMultiTouch": true})");
    WriteInit(R"("InputController": false)");
    // Set to a value other than the asset's 30, so that a write by the boot would be noticed.
    Platform::Time::SetTargetFrameRate(45);
    Boot();
    EXPECT_EQ(Platform::Time::TargetFrameRate(), 45);
    EXPECT_TRUE(Engine().Input().MultiTouch());
}

TEST_F(InitializerTest, FrameRateAppliedWhenAsked) {
    // IsSetTargetFrameRate and IsMultiTouch are left out, so this also pins their defaults: the
    // frame rate is applied and multi-touch is off.
    Write("resources/Core/OtherSettings.json", R"({"type": "Core::Settings::OtherSettings", "TargetFrameRate": 30})");
    WriteInit(R"("InputController": false)");
    Boot();
    EXPECT_EQ(Platform::Time::TargetFrameRate(), 30);
    EXPECT_FALSE(Engine().Input().MultiTouch());
}

TEST_F(InitializerTest, SecondInitializerDoesNothing) {
    WriteInit(R"("InputController": false)");
    Boot();
    // Lets the first boot's scene load come to rest, so that the count taken next is not still
    // changing.
    StepFrames(2);
    const size_t objects = Engine().ObjectCount();
    Boot();
    EXPECT_EQ(Engine().ObjectCount(), objects + 1);  // only its own object
    EXPECT_EQ(Current(), 1);
}

TEST_F(InitializerTest, MissingBootAssetStopsTheBootNamingIt) {
    // No InitializeSettingsManager asset in the folder.
    Platform::SceneObject& boot = Platform::SceneObject::Create("Boot");
    // Whether the error leaves AddComponent or is handled within is left open. What counts is that
    // the log names the asset and that neither service was created.
    try {
        boot.AddComponent<Initializer>();
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(Log.Contains("InitializeSettingsManager"));
    EXPECT_EQ(Core::SceneManager::Instance(), nullptr);
    EXPECT_EQ(Core::LevelsTreeController::Instance(), nullptr);
}

// `Files` are pairs of path and text that replace or add to the fixture's content, and `Expected`
// is a part of the error. `Name` becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct BootFault {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    const char* Expected;
};

// The base constructor writes the sound content first, so each fault changes one thing in a boot
// that would otherwise succeed.
class BootFailureTest : public InitializerTest, public ::testing::WithParamInterface<BootFault> {};

// A valid group without pools, so that writing it twice under one file name is the only fault.
const char* const kEmptyPool =
    R"({"type": "Core::Settings::PoolsContainer", "PoolControllerType": "Default", "Datas": []})";

TEST_P(BootFailureTest, BootThatCannotFinishIsReportedAsAFailureNamingTheError) {
    using Core::Settings::Initializer::BootFailure;
    for (const auto& [path, text] : GetParam().Files) Write(path, text);
    WriteInit("");
    // Checked before the boot so that a failure left by an earlier case cannot satisfy the check
    // after it.
    EXPECT_FALSE(BootFailure::HasFailed());
    (void)Boot();
    // The frames leave room for a failure that is raised only after creation, when the boot's
    // later steps run.
    StepFrames(3);
    EXPECT_TRUE(BootFailure::HasFailed());
    EXPECT_THAT(BootFailure::Error(), ::testing::HasSubstr(GetParam().Expected));
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Error, "boot failed: "));
}

// The first fault links S3 back to F1, closing the ring F1, F2, Seq, S3. The second gives F1, the
// node whose scene is requested first, an index outside 0 to 3. The third puts Money.json in two
// folders, and both files claim the group Money.
INSTANTIATE_TEST_SUITE_P(
    Faults, BootFailureTest,
    ::testing::Values(BootFault{"looping_level_tree",
                                {{"levels/S3.json", R"({"type": "Core::Levels::LevelNode", "BuildIndex": 3, )"
                                                    R"("ConnectedTo": {"asset": "levels/F1.json"}})"}},
                                "loops back"},
                      BootFault{"first_scene_missing_from_the_build",
                                {{"levels/F1.json", R"({"type": "Core::Levels::LevelNode", "BuildIndex": 99, )"
                                                    R"("ConnectedTo": {"asset": "levels/F2.json"}})"}},
                                "build index 99"},
                      BootFault{
                          "pool_group_defined_twice",
                          {{"resources/Core/A/Money.json", kEmptyPool}, {"resources/Core/B/Money.json", kEmptyPool}},
                          "defined twice"}),
    [](const ::testing::TestParamInfo<BootFault>& info) { return std::string(info.param.Name); });

TEST_F(InitializerTest, SettingsLookupLoadsTheFolderOnceForPresentAndEachTimeForAbsentTypes) {
    using Core::Settings::Settings;
    Core::Settings::OtherSettings* a = Settings::GetSettingsObject<Core::Settings::OtherSettings>();
    Core::Settings::OtherSettings* b = Settings::GetSettingsObject<Core::Settings::OtherSettings>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The first lookup loaded the folder and the second was answered from the cache.
    EXPECT_EQ(Settings::FolderLoadCount(), 1);
    EXPECT_EQ(Settings::GetSettingsObject<Core::Settings::PrefsSettingsManager>(), nullptr);
    EXPECT_EQ(Settings::GetSettingsObject<Core::Settings::PrefsSettingsManager>(), nullptr);
    // A type that is not found is not remembered, so both lookups load the folder again: 1 + 2 =
    // 3.
    EXPECT_EQ(Settings::FolderLoadCount(), 3);

    // A cached asset that has gone is looked up again.
    Platform::AssetStore::Instance().Clear();
    // The store has dropped the asset behind `a` and `b`, so neither is used from here on. The new
    // lookup brings the load count to 4.
    Core::Settings::OtherSettings* c = Settings::GetSettingsObject<Core::Settings::OtherSettings>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Settings::FolderLoadCount(), 4);
    // The asset gives only its type, so this is the default of the field.
    EXPECT_TRUE(c->IsCoreDebugLog);
}

}  // namespace
