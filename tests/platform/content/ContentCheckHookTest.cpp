// Checks registered by higher layers run after every file has loaded; what they report or throw
// joins the check's problems without stopping the other checks.
#include "platform/content/ContentCheck.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;

// Quiet unless the content has a "hookprobe" folder: the other content tests of this executable
// run every registered check too.
void ProbeCheck(ContentCheck::Context& c) {
    // The file names steer the check: throw.json and content-error.json make it throw, and any
    // other file makes it report a line per settings asset that loaded.
    for (const std::string& path : ContentRoot::ListFiles("hookprobe")) {
        if (path.ends_with("throw.json")) throw std::runtime_error("the probe check gave up");
        // Unlike the plain exception above, a ContentError brings its own file and place, so the
        // report points there instead of naming the check.
        if (path.ends_with("content-error.json")) throw ContentError(path, "/x", "thrown as a content error");
        // The assets of the content are loaded by now; a check can read them.
        for (Testing::ProbeSettings* s : c.AssetsOf<Testing::ProbeSettings>("settings"))
            c.Problem(path, "", s->Name() + " speed " + std::to_string(int(s->_speed)));
    }
}
// The check is registered under the function's name, which is what RegisteredChecks lists and what
// the report of a plain exception shows.
PLATFORM_REGISTER_CONTENT_CHECK(ProbeCheck);

// Reports whether the check has a build list: Build() is null when build.json is missing, so it is
// tested before Count() is called.
void SecondCheck(ContentCheck::Context& c) {
    if (!ContentRoot::ListFiles("hookprobe").empty())
        c.Problem(
            "hookprobe", "",
            c.Build() ? "second check, build of " + std::to_string(c.Build()->Count()) : "second check, no build");
}
PLATFORM_REGISTER_CONTENT_CHECK(SecondCheck);

// Counts the probes of each scene the check built, as a game check counts a level's zombies.
void SceneCheck(ContentCheck::Context& c) {
    if (ContentRoot::ListFiles("hookprobe").empty()) return;
    for (const ContentCheck::CheckedScene& s : c.Scenes()) {
        size_t probes = 0;
        // Passing true counts components on inactive objects too; without it the inactive child in
        // the scene test would be missed.
        for (const Transform* root : s.Scene->Roots())
            probes += root->GetObject().GetComponentsInChildren<Testing::ContentProbe>(true).size();
        c.Problem(s.Path, "",
                  "build index " + std::to_string(s.BuildIndex) + ", " + std::to_string(probes) + " probes");
    }
}
PLATFORM_REGISTER_CONTENT_CHECK(SceneCheck);

class ContentCheckHookTest : public Testing::ContentTest {
protected:
    ContentCheckHookTest() { UseScratchContent(); }
    // Runs the whole check anew on each call and turns the problems into lines of file, place and
    // message, where an empty place reads "(file)".
    static std::vector<std::string> Problems() {
        std::vector<std::string> lines;
        for (const ContentProblem& p : ContentCheck::Run().Problems) lines.push_back(p.ToString());
        return lines;
    }
};

TEST_F(ContentCheckHookTest, RegisteredChecksReportAfterTheFilesLoaded) {
    Write("build.json", R"({"scenes": []})");
    Write("settings/Fast.json", R"({"type": "Testing::ProbeSettings", "_speed": 9})");
    Write("settings/Broken.json", R"({"type": "Testing::ProbeSettings", "_speed": "x"})");
    Write("hookprobe/a.json", "{}");
    EXPECT_THAT(ContentCheck::RegisteredChecks(), ::testing::IsSupersetOf({"ProbeCheck", "SecondCheck"}));
    // ElementsAre fixes the order as well as the number: the loading problem comes first, then the
    // checks. Broken.json failed to load, so ProbeCheck finds the Fast asset alone.
    EXPECT_THAT(Problems(), ::testing::ElementsAre(::testing::HasSubstr("settings/Broken.json: /_speed"),
                                                   "hookprobe/a.json: (file): Fast speed 9",
                                                   "hookprobe: (file): second check, build of 0"));
}

TEST_F(ContentCheckHookTest, ChecksSeeEveryBuiltSceneDormant) {
    // The content of this file does not matter; its presence in the folder wakes the checks.
    Write("hookprobe/scenes.json", "{}");
    // The position in this list is the build index, so Level is 0. Its three probes are on A, on
    // the inactive B and on the object made from the Zombie template.
    Write("build.json", R"({"scenes": ["scenes/Level.json", "scenes/Broken.json"]})");
    Write("scenes/Level.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Testing::ContentProbe"}],
         "children": [{"name": "B", "active": false, "components": [{"type": "Testing::ContentProbe"}]}]},
        {"template": "templates/Zombie.json"}]})");
    // A number as the name makes the scene fail to load, so SceneCheck must not be handed it,
    // although it is in the build list.
    Write("scenes/Broken.json", R"({"objects": [{"name": 5}]})");
    // On disk but absent from the build list: still built and checked, with index -1.
    Write("scenes/Loose.json", R"({"objects": []})");
    Write("templates/Zombie.json", R"({"name": "Zombie", "components": [{"type": "Testing::ContentProbe"}]})");
    std::vector<std::string> problems = Problems();
    EXPECT_THAT(problems, ::testing::IsSupersetOf({"scenes/Level.json: (file): build index 0, 3 probes",
                                                   "scenes/Loose.json: (file): build index -1, 0 probes"}));
    for (const std::string& p : problems)
        EXPECT_THAT(p, ::testing::Not(::testing::HasSubstr("Broken.json: (file): build")));
    // The probe logs its hooks, so a missing OnCreate shows that the scenes were built without
    // being brought to life.
    for (const std::string& line : Testing::ContentProbe::Log())
        EXPECT_EQ(line.find("OnCreate"), std::string::npos) << "no hook runs: " << line;
}

TEST_F(ContentCheckHookTest, AThrowingCheckIsReportedByNameAndTheNextStillRuns) {
    Write("hookprobe/throw.json", "{}");
    // No build.json is written here, which accounts for both the missing-file line and "no build".
    // The exception costs ProbeCheck its own result, but SecondCheck still reports.
    EXPECT_THAT(Problems(), ::testing::ElementsAre(::testing::HasSubstr("build.json: (file): missing file"),
                                                   "(content): (file): ProbeCheck: the probe check gave up",
                                                   "hookprobe: (file): second check, no build"));
    // Removed so that the new file alone decides what ProbeCheck throws.
    std::filesystem::remove(ContentRoot::Resolve("hookprobe/throw.json"));
    Write("hookprobe/content-error.json", "{}");
    EXPECT_THAT(Problems(), ::testing::Contains("hookprobe/content-error.json: /x: thrown as a content error"));
}

}  // namespace
