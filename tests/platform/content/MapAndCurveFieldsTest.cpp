// Maps keyed by enum member or string, and authored curves, as content fields: read from content
// with errors that name the key, and copied (references remapped) when a hierarchy is cloned.
#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneBuilder.h"
#include "platform/math/Curve.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

#include <map>

namespace Testing {

// These tests put maps and a curve through the two ways a component's fields get filled: reading a
// scene file and cloning a hierarchy. Build pastes a piece of JSON into a small scene, writes it
// to scratch content and runs SceneBuilder over it, giving back the component or the list of
// problems. The reading tests check values and error paths through Build, while the clone test
// fills the fields in code and needs no file. The enum's values are 0, 3 and 4, so a member's
// value differs from its place in the list.
PLATFORM_ENUM(UpgradeKind, Speed, Armor = 3, Magnet)

struct UpgradeStep {
    int Price = 0;
    float Value = 0;
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Price", &UpgradeStep::Price).Field("Value", &UpgradeStep::Value);
    }
};

class UpgradeTable : public Platform::Component {
public:
    std::map<UpgradeKind, std::vector<UpgradeStep>> _steps;
    // Starts with one entry, so a read that merged instead of replacing would leave "Default"
    // beside the authored keys.
    std::map<std::string, float> _friction{{"Default", 0.5f}};
    std::map<std::string, Platform::Ref<Platform::SceneObject>> _markers;
    Platform::Curve _speedOverTime;
    // The names given here are both the JSON keys and the path segments in problem texts, such as
    // "/_steps/Wings", so renaming one changes content and expected errors alike.
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_steps", &UpgradeTable::_steps)
            .Field("_friction", &UpgradeTable::_friction)
            .Field("_markers", &UpgradeTable::_markers)
            .Field("_speedOverTime", &UpgradeTable::_speedOverTime);
    }
};

}  // namespace Testing

PLATFORM_REGISTER_TYPE(Testing::UpgradeTable);

namespace {

using namespace Platform;
using Testing::UpgradeKind;
using Testing::UpgradeTable;

class MapAndCurveFieldsTest : public Testing::ContentTest {
protected:
    // Has to come before the first Write, so that the scene files land in scratch content.
    MapAndCurveFieldsTest() { UseScratchContent(); }

    // The text is pasted straight after the "type" value, so it must be empty or begin with a
    // comma. The two children supply the ids "left" and "right" for references to point at.
    static std::string SceneText(const std::string& fields) {
        return R"({"objects": [{"name": "Table", "id": "table", "components": [{"type": "Testing::UpgradeTable")" +
               fields + R"(}], "children": [{"name": "Left", "id": "left"}, {"name": "Right", "id": "right"}]}]})";
    }
    /// Builds the scene; the table component, or null with the problems in `problems`.
    UpgradeTable* Build(const std::string& fields, std::vector<std::string>* problems = nullptr) {
        // Each call overwrites the same file, which lets one test build many variants in a row.
        Write("scenes/T.json", SceneText(fields));
        try {
            Scene& scene = Engine().CreateScene("T", -1);
            // Reading the document and finishing the build both sit inside the try, so a
            // ContentError from either step ends up in the same problem list.
            SceneBuilder builder(scene, ContentDocument::Read("scenes/T.json"));
            builder.Finish();
            return scene.Roots().at(0)->GetObject().GetComponent<UpgradeTable>();
        } catch (const Platform::ContentError& e) {
            // Without a list the problem texts are dropped and the caller sees only the null
            // result.
            if (problems)
                for (const Platform::ContentProblem& p : e.Problems()) problems->push_back(p.ToString());
        }
        return nullptr;
    }
};

TEST_F(MapAndCurveFieldsTest, ReadsMapsByEnumMemberAndStringAndACurve) {
    UpgradeTable* t = Build(R"(, "_steps": {"Armor": [{"Price": 10, "Value": 1}, {"Price": 25, "Value": 2}],
                                            "Magnet": []},
                               "_friction": {"Ice": 0.05, "Mud": 0.9},
                               "_markers": {"start": {"ref": "left"}, "none": null},
                               "_speedOverTime": [{"Time": 0, "Value": 2, "Tangent": "Linear"},
                                                  {"Time": 1, "Value": 4, "Tangent": "Linear"}])");
    ASSERT_NE(t, nullptr);
    // Counted before the lookups below, because operator[] on a std::map inserts a missing key and
    // would change the size.
    ASSERT_EQ(t->_steps.size(), 2u);
    ASSERT_EQ(t->_steps[UpgradeKind::Armor].size(), 2u);
    EXPECT_EQ(t->_steps[UpgradeKind::Armor][1].Price, 25);
    // An empty authored list still creates its key: Magnet is one of the two entries counted
    // above.
    EXPECT_TRUE(t->_steps[UpgradeKind::Magnet].empty());
    // Uses contains, since indexing with Speed would add the very entry that must be absent.
    EXPECT_FALSE(t->_steps.contains(UpgradeKind::Speed));
    // An authored map replaces the code's defaults rather than merging with them.
    EXPECT_THAT(t->_friction, ::testing::ElementsAre(::testing::Pair("Ice", 0.05f), ::testing::Pair("Mud", 0.9f)));
    ASSERT_EQ(t->_markers.size(), 2u);
    EXPECT_EQ(t->_markers["start"]->Name(), "Left");
    // A null reference keeps its key in the map and reads as an empty Ref, which is why the size
    // is 2.
    EXPECT_FALSE(t->_markers["none"]);
    // The linear segment runs from 2 at time 0 to 4 at time 1, so halfway it gives 2 + 0.5 * 2 =
    // 3.
    EXPECT_FLOAT_EQ(t->_speedOverTime.Evaluate(0.5f), 3.f);
}

TEST_F(MapAndCurveFieldsTest, BadMapsAndCurvesNameTheKeyOrKey) {
    // Says is the part of the message after the component's path. Map errors add the key to that
    // path and curve errors add the key's index: in the three-key curve the times 0, 1, 1 stop
    // increasing at index 2.
    struct Case {
        const char* Fields;
        const char* Says;
    } cases[] = {
        {R"(, "_steps": [1])", "/_steps: expected an object keyed by member names of UpgradeKind, found an array"},
        {R"(, "_steps": {"Wings": []})",
         "/_steps/Wings: 'Wings' is not a member of UpgradeKind (members: Speed, Armor, Magnet)"},
        {R"(, "_friction": {"Ice": "slippery"})", "/_friction/Ice: expected a number, found a string"},
        {R"(, "_markers": {"x": {"ref": "nobody"}})", "/_markers/x: dangling reference"},
        {R"(, "_speedOverTime": {"Time": 0})", "/_speedOverTime: expected a curve"},
        {R"(, "_speedOverTime": [{"Time": 0, "Value": 1, "Tangent": "Bouncy"}])",
         "/_speedOverTime/0/Tangent: 'Bouncy' is not a member of CurveTangent"},
        {R"(, "_speedOverTime": [{"Time": 0}, {"Time": 1}, {"Time": 1}])",
         "/_speedOverTime/2: key times must increase: key 2"},
        {R"(, "_speedOverTime": [{"Time": 0, "Slope": 1}])", "/_speedOverTime/0/Slope: unknown field 'Slope'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fields);
        std::vector<std::string> problems;
        EXPECT_EQ(Build(c.Fields, &problems), nullptr);
        // ElementsAre with a single matcher also demands exactly one problem, so a bad field must
        // not set off further errors.
        EXPECT_THAT(problems, ::testing::ElementsAre(::testing::HasSubstr(
                                  std::string("scenes/T.json: /objects/0/components/0") + c.Says)));
    }
}

TEST_F(MapAndCurveFieldsTest, CloneCopiesMapsAndRemapsTheirReferences) {
    SceneObject& outside = SceneObject::Create("Outside");
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& child = SceneObject::Create("Child", &root.GetTransform());
    auto& table = root.AddComponent<UpgradeTable>();
    table._steps[UpgradeKind::Magnet] = {{5, 0.5f}};
    // One reference points into the hierarchy about to be cloned and one points out of it; the two
    // are treated differently below.
    table._markers = {{"inside", child}, {"outside", outside}};
    table._speedOverTime.SetKeys({{0, 0}, {2, 1}});

    SceneObject& copy = Clone(root);
    auto* c = copy.GetComponent<UpgradeTable>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->_steps[UpgradeKind::Magnet].at(0).Price, 5);
    // The target was cloned too, so the copy's reference has moved to the copy's own child.
    EXPECT_EQ(c->_markers["inside"].Get(), &copy.GetTransform().Child(0).GetObject());
    // This target was not part of the cloned hierarchy, so the copy shares it with the source.
    EXPECT_EQ(c->_markers["outside"].Get(), &outside);
    // The keys run from (0, 0) to (2, 1), and time 1 is their midpoint, hence 0.5.
    EXPECT_FLOAT_EQ(c->_speedOverTime.Evaluate(1.f), 0.5f);
    EXPECT_EQ(table._markers["inside"].Get(), &child) << "the original is untouched";
}

}  // namespace
