// Bad content is an error naming the file, the place (JSON pointer) and what was expected; never a
// crash, never ignored, and it leaves no objects behind.
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneBuilder.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using namespace Platform;

// The constructor replaces the sample folder chosen by the base fixture with a scratch one that
// holds one good template and one asset of a second settings type. Both are valid, so whatever a
// test reports comes from the files it writes itself.
class ContentErrorTest : public Testing::ContentTest {
protected:
    ContentErrorTest() {
        UseScratchContent();
        Write("templates/Zombie.json",
              R"({"name": "Zombie", "components": [{"type": "Testing::ContentProbe", "id": "body"}]})");
        Write("settings/Other.json", R"({"type": "Testing::OtherProbeSettings", "_weight": 1})");
    }

    /// Loads a scene file the way a scene load does; returns the problems it raised (none when it loaded).
    std::vector<ContentProblem> LoadProblems(const std::string& path) {
        // Reading and building both sit inside the try, because some mistakes are thrown by Read,
        // before a builder exists, and others surface while the scene is built. Callers get both
        // as the same list.
        try {
            Scene& scene = Engine().CreateScene("Bad", -1);
            SceneBuilder builder(scene, ContentDocument::Read(path));
            builder.Finish();
        } catch (const ContentError& e) {
            return e.Problems();
        }
        return {};
    }
};

// File and Pointer are compared for equality, while Says only has to occur somewhere in the
// message. File is the file to be blamed, which is not always the scene: a missing asset is
// reported under its own path, with an empty pointer.
struct BadCase {
    const char* Name;
    std::optional<std::string> Text;  // none: the file is not written
    const char* File;
    const char* Pointer;
    const char* Says;
};

// The text is spliced in right after the type value, so it must begin with a comma. Probe(R"(,
// "_nope": 1)") gives the component {"type": "Testing::ContentProbe", "_nope": 1}, and as the
// object and the component are each the first of their array, its pointer is
// /objects/0/components/0/_nope.
std::string Probe(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Testing::ContentProbe")" + fields + "}]}]}";
}

const BadCase kCases[] = {
    {"missing file", std::nullopt, "scenes/Bad.json", "", "missing file"},
    {"unparsable JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "scenes/Bad.json", "",
     "not valid JSON at line 2"},
    {"number too large for a double", R"({"objects": [{"name": "A", "position": [1e999999, 0, 0]}]})",
     "scenes/Bad.json", "", "not valid JSON"},
    {"not a scene", "[1, 2]", "scenes/Bad.json", "", "expected a scene"},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope::Thing"}]}]})", "scenes/Bad.json",
     "/objects/0/components/0/type", "unknown type 'Nope::Thing'"},
    {"asset type as component", R"({"objects": [{"name": "A", "components": [{"type": "Testing::ProbeSettings"}]}]})",
     "scenes/Bad.json", "/objects/0/components/0/type", "is not a component type"},
    {"unknown field", Probe(R"(, "_nope": 1)"), "scenes/Bad.json", "/objects/0/components/0/_nope",
     "unknown field '_nope' of Testing::ContentProbe"},
    {"wrong value kind", Probe(R"(, "_speed": "fast")"), "scenes/Bad.json", "/objects/0/components/0/_speed",
     "expected a number, found a string"},
    {"integer out of range", Probe(R"(, "_small": 300)"), "scenes/Bad.json", "/objects/0/components/0/_small", "fits"},
    {"float for an integer", Probe(R"(, "_count": 1.5)"), "scenes/Bad.json", "/objects/0/components/0/_count",
     "expected an integer, found a number"},
    {"integer vector out of range", Probe(R"(, "_cell": [1, 4294967296])"), "scenes/Bad.json",
     "/objects/0/components/0/_cell", "that fit an int"},
    {"short vector", Probe(R"(, "_offset": [1, 2])"), "scenes/Bad.json", "/objects/0/components/0/_offset",
     "an array of 3 numbers"},
    {"bad colour", Probe(R"(, "_tint": "#GG0000")"), "scenes/Bad.json", "/objects/0/components/0/_tint",
     "expected a colour"},
    {"enum member that does not exist", Probe(R"(, "_mode": "Sideways")"), "scenes/Bad.json",
     "/objects/0/components/0/_mode", "'Sideways' is not a member of ProbeMode (members: Slow, Fast, Reverse)"},
    {"enum as number", Probe(R"(, "_mode": 4)"), "scenes/Bad.json", "/objects/0/components/0/_mode",
     "a member name of ProbeMode"},
    {"bad list element", Probe(R"(, "_points": [[1, 2, 3], "x"])"), "scenes/Bad.json",
     "/objects/0/components/0/_points/1", "an array of 3 numbers"},
    {"unknown field of a nested struct", Probe(R"(, "_nested": {"Wieght": 1})"), "scenes/Bad.json",
     "/objects/0/components/0/_nested/Wieght", "unknown field 'Wieght' of Testing::ProbeNested"},
    {"dangling reference", Probe(R"(, "_partner": {"ref": "ghost"})"), "scenes/Bad.json",
     "/objects/0/components/0/_partner", "dangling reference: no object or component has id 'ghost'"},
    {"reference to an object without the component",
     R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Testing::ContentProbe", "_partner": {"ref": "b"}}]}, {"name": "B", "id": "b"}]})",
     "scenes/Bad.json", "/objects/0/components/0/_partner", "object 'b' has no Testing::ContentProbe component"},
    {"reference to a component of another type", Probe(R"(, "id": "me", "_target": {"ref": "me"})"), "scenes/Bad.json",
     "/objects/0/components/0/_target", "'me' is a Testing::ContentProbe, expected Platform::SceneObject"},
    {"asset of the wrong type", Probe(R"(, "_settings": {"asset": "settings/Other.json"})"), "scenes/Bad.json",
     "/objects/0/components/0/_settings",
     "asset 'settings/Other.json' is a Testing::OtherProbeSettings, expected Testing::ProbeSettings"},
    {"asset path for an object reference", Probe(R"(, "_target": {"asset": "settings/Other.json"})"), "scenes/Bad.json",
     "/objects/0/components/0/_target", "wrong reference kind"},
    {"reference that is not a reference", Probe(R"(, "_target": "A")"), "scenes/Bad.json",
     "/objects/0/components/0/_target", "expected a reference to Platform::SceneObject"},
    {"missing asset", Probe(R"(, "_settings": {"asset": "settings/Nope.json"})"), "settings/Nope.json", "",
     "missing file"},
    {"missing template", R"({"objects": [{"template": "templates/Nope.json"}]})", "templates/Nope.json", "",
     "missing file"},
    {"override of a component the template lacks",
     R"({"objects": [{"template": "templates/Zombie.json", "overrides": {"wheels": {}}}]})", "scenes/Bad.json",
     "/objects/0/overrides/wheels", "no component with id or type 'wheels' in template 'templates/Zombie.json'"},
    {"unknown field in an override",
     R"({"objects": [{"template": "templates/Zombie.json", "overrides": {"body": {"_nope": 1}}}]})", "scenes/Bad.json",
     "/objects/0/overrides/body/_nope", "unknown field '_nope'"},
    {"unknown key of an object", R"({"objects": [{"name": "A", "colour": 1}]})", "scenes/Bad.json", "/objects/0/colour",
     "unknown key 'colour' in an object entry"},
    {"missing name", R"({"objects": [{"children": []}]})", "scenes/Bad.json", "/objects/0", "missing \"name\""},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "scenes/Bad.json", "/objects/0/layer",
     "unknown layer 'Lava'"},
    {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", "scenes/Bad.json",
     "/objects/1/id", "duplicate id 'x' (first used at /objects/0)"},
    {"children not an array", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "scenes/Bad.json",
     "/objects/0/children", "expected an array of object entries, found an object"},
    {"key with a slash", Probe(R"(, "a/b~c": 1)"), "scenes/Bad.json", "/objects/0/components/0/a~1b~0c",
     "unknown field 'a/b~c'"},
};

// All cases share one engine, so anything a failed load leaves behind adds up and shows in the
// object count at the end.
TEST_F(ContentErrorTest, EveryKindOfBadContentNamesFileAndPlace) {
    // Taken before the first case, as the baseline for that count.
    size_t objectsBefore = Engine().ObjectCount();
    for (const BadCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The file of the previous case has to go first, or the case without text would load that
        // one instead of finding none. Removing a path that does not exist is not an error, so the
        // first round passes too.
        std::filesystem::remove(Platform::ContentRoot::Resolve("scenes/Bad.json"));
        if (c.Text) Write("scenes/Bad.json", *c.Text);
        std::vector<ContentProblem> problems = LoadProblems("scenes/Bad.json");
        // A load that raises nothing ends the whole test here, while a wrong message below only
        // marks its case as failed and lets the loop go on.
        ASSERT_FALSE(problems.empty()) << "no error raised";
        bool found = false;
        // One matching problem is enough, and a case may raise others besides. File, pointer and
        // text must all match on the same problem.
        for (const ContentProblem& p : problems)
            found =
                found || (p.File == c.File && p.Pointer == c.Pointer && p.Message.find(c.Says) != std::string::npos);
        // Collected so that a failing case shows what was raised instead.
        std::string all;
        for (const ContentProblem& p : problems) all += p.ToString() + "\n";
        EXPECT_TRUE(found) << "got:\n" << all;
    }
    // Nothing half-made stays behind, and no hook ran on it.
    StepFrames(1);
    // Templates that loaded stay in the store between cases and count as objects. Zombie.json
    // describes a single object without children, so one object per stored template is the right
    // allowance; a template with children would upset this sum.
    EXPECT_EQ(Engine().ObjectCount(), objectsBefore + TemplateStore::Instance().Count());
    // The fixture cleared the log when the test began, so a line with OnCreate could only come
    // from one of the loads above.
    for (const std::string& line : Testing::ContentProbe::Log())
        EXPECT_EQ(line.find("OnCreate"), std::string::npos) << line;
}

TEST_F(ContentErrorTest, EveryProblemOfAFileIsReportedNotOnlyTheFirst) {
    // Four mistakes at four places: a boolean for a float, a name that ProbeMode lacks, an
    // unregistered type, and a number as the name of a nested child. The last two share an object,
    // so a bad component must not stop its children from being read.
    Write("scenes/Bad.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Testing::ContentProbe", "_speed": true, "_mode": "Nope"}]},
        {"name": "B", "components": [{"type": "Nope::Thing"}], "children": [{"name": 3}]}
    ]})");
    std::vector<ContentProblem> problems = LoadProblems("scenes/Bad.json");
    std::vector<std::string> places;
    for (const ContentProblem& p : problems) places.push_back(p.Pointer);
    // The matcher wants exactly these four in any order, so a follow-on error caused by one of
    // them would fail the test as well.
    EXPECT_THAT(places,
                ::testing::UnorderedElementsAre("/objects/0/components/0/_speed", "/objects/0/components/0/_mode",
                                                "/objects/1/components/0/type", "/objects/1/children/0/name"));
    // The message of the thrown error carries them all, one per line, each with its file.
    try {
        // Loaded again by hand, since LoadProblems catches the exception and hands back only its
        // list, without the text of what().
        Scene& scene = Engine().CreateScene("Bad", -1);
        SceneBuilder builder(scene, ContentDocument::Read("scenes/Bad.json"));
        builder.Finish();
        // Reached only when nothing was thrown.
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(),
                    ::testing::HasSubstr("scenes/Bad.json: /objects/1/components/0/type: unknown type 'Nope::Thing'"));
    }
}

// A places B and B places A, so loading A leads back to A while it is still being made.
TEST_F(ContentErrorTest, TemplatesThatPlaceEachOtherAreAnErrorNotARecursion) {
    Write("templates/A.json", R"({"name": "A", "children": [{"template": "templates/B.json"}]})");
    Write("templates/B.json", R"({"name": "B", "children": [{"template": "templates/A.json"}]})");
    try {
        (void)TemplateStore::Instance().Get("templates/A.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The blame falls on A, the file whose load was asked for, and "(file)" is how an empty
        // pointer is printed.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("templates/A.json: (file): the template places itself"));
    }
    // A failed template must not stay in the store, where a later Get could find it half made.
    EXPECT_FALSE(TemplateStore::Instance().IsLoaded("templates/A.json"));
}

TEST_F(ContentErrorTest, CheckReportsEveryBadFileOfTheContentFolder) {
    // The entry at index 2 is a number instead of a path. While the list is bad, the missing scene
    // it names is not reported, as the exact list of expected lines below shows.
    Write("build.json", R"({"scenes": ["scenes/Good.json", "scenes/Missing.json", 7]})");
    // The good file among the bad ones: it must add no line to the result.
    Write("scenes/Good.json", R"({"name": "Good", "objects": [{"template": "templates/Zombie.json"}]})");
    // Not named in build.json, so its error shows that the check also covers scenes outside the
    // build list.
    Write("scenes/Loose.json", R"({"name": "Loose", "objects": [{"name": "A", "layer": "Lava"}]})");
    // The number 1 is not taken as true.
    Write("templates/Broken.json",
          R"({"name": "Broken", "components": [{"type": "Testing::ContentProbe", "_flag": 1}]})");
    Write("settings/Bad.json", R"({"type": "Testing::ProbeSettings", "_mode": "Nope"})");
    Write("resources/Core/Bad.json", "{");

    ContentCheck::Result result = ContentCheck::Run();
    std::vector<std::string> lines;
    for (const ContentProblem& p : result.Problems) lines.push_back(p.ToString());
    // Exactly these five lines, so a complaint about Good.json, Zombie.json or Other.json would
    // fail the test too.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           ::testing::HasSubstr("build.json: /scenes/2: expected a scene path"),
                           ::testing::HasSubstr("scenes/Loose.json: /objects/0/layer: unknown layer 'Lava'"),
                           ::testing::HasSubstr("templates/Broken.json: /components/0/_flag: expected a boolean"),
                           ::testing::HasSubstr("settings/Bad.json: /_mode: 'Nope' is not a member"),
                           ::testing::HasSubstr("resources/Core/Bad.json: (file): not valid JSON")));
    EXPECT_FALSE(result.Ok());

    // With the build list fixed, its missing scene is reported too.
    Write("build.json", R"({"scenes": ["scenes/Good.json", "scenes/Missing.json"]})");
    result = ContentCheck::Run();
    bool missing = false;
    // The other bad files are still there and still reported, so only the missing scene is looked
    // for. Comparing find with 0 asks for a message that starts with the text.
    for (const ContentProblem& p : result.Problems)
        missing = missing || (p.File == "scenes/Missing.json" && p.Message.find("missing file") == 0);
    EXPECT_TRUE(missing);
    // Covers both runs: checking content must not run OnCreate, even for the template that
    // Good.json places.
    for (const std::string& line : Testing::ContentProbe::Log())
        EXPECT_EQ(line.find("OnCreate"), std::string::npos) << line;
}

TEST_F(ContentErrorTest, SampleAndGameContentPassTheCheck) {
    for (std::filesystem::path dir :
         {std::filesystem::path(CRUSHLINE_TEST_DATA_DIR) / "content", std::filesystem::path(CRUSHLINE_CONTENT_DIR)}) {
        SCOPED_TRACE(dir.string());
        // Replaces the scratch folder set by the constructor; the base fixture resets the folder
        // when the test ends.
        Platform::ContentRoot::SetDir(dir);
        ContentCheck::Result result = ContentCheck::Run();
        // Each problem becomes a failure of its own, so one run lists them all.
        for (const ContentProblem& p : result.Problems) ADD_FAILURE() << p.ToString();
        // A wrong or empty folder would raise no problems and seem to pass, so at least one file
        // must have been checked.
        EXPECT_GT(result.FilesChecked, 0);
    }
}

}  // namespace
