// Cloning a hierarchy: fields copied through reflection, references remapped inside the copy.
#include "platform/loop/Engine.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;

// Sour has no value of its own and follows Spicy, so it is 5 + 1 = 6. The gap after Plain (0)
// shows whether explicit values are honoured.
PLATFORM_ENUM(Flavour, Plain, Spicy = 5, Sour)

struct Range {
    float Min = 0, Max = 0;
    // A reference inside a plain struct, which Linker holds in an optional; the copy has to reach
    // through both layers to remap it.
    Ref<SceneObject> Marker;
    static void Reflect(TypeBuilder& b) {
        b.Field("Min", &Range::Min).Field("Max", &Range::Max).Field("Marker", &Range::Marker);
    }
};

// Has a field of each shape the copy must handle here: number, enum, string, vector, object and
// component references, a list of references and an optional struct. A field missing from Reflect
// is not copied.
class Linker : public Component {
public:
    int Count = 0;
    Flavour Taste = Flavour::Plain;
    std::string Label;
    Vec3 Offset{0, 0, 0};
    Ref<SceneObject> Target;
    Ref<Linker> Sibling;
    std::vector<Ref<SceneObject>> Others;
    std::optional<Range> Limits;
    std::vector<std::string> CreatedSeen;  // not reflected: runtime state stays default in a copy
    static void Reflect(TypeBuilder& b) {
        b.Field("Count", &Linker::Count)
            .Field("Taste", &Linker::Taste)
            .Field("Label", &Linker::Label)
            .Field("Offset", &Linker::Offset)
            .Field("Target", &Linker::Target)
            .Field("Sibling", &Linker::Sibling)
            .Field("Others", &Linker::Others)
            .Field("Limits", &Linker::Limits);
    }
    // Each run adds one entry, so the list tells both how often the hook ran and whether Sibling
    // was set at that moment.
    void OnCreate() override {
        // References are already remapped when OnCreate runs.
        CreatedSeen.push_back(Sibling ? Sibling->GetObject().Name() : "none");
    }
};

using CloneTest = Testing::EngineTest;

TEST_F(CloneTest, CopiesFieldsAndRemapsReferencesInsideTheHierarchy) {
    // Made without a parent, so it is not part of what gets cloned from root.
    SceneObject& outside = SceneObject::Create("outside");
    SceneObject& root = SceneObject::Create("root");
    SceneObject& left = SceneObject::Create("left", &root.GetTransform());
    SceneObject& right = SceneObject::Create("right", &root.GetTransform());
    root.SetTag("Enemy");
    left.GetTransform().SetLocalPosition({1, 2, 3});
    // OnCreate runs inside AddComponent, before the links below are set, so each original records
    // "none".
    auto& a = left.AddComponent<Linker>();
    auto& b = right.AddComponent<Linker>();
    a.Count = 7;
    a.Taste = Flavour::Sour;
    a.Label = "hello";
    a.Offset = {4, 5, 6};
    a.Target = right;
    a.Sibling = b;
    a.Others = {outside, root};
    a.Limits = Range{1.5f, 2.5f, left};
    // The two components point at each other, so neither can be copied completely before the other
    // exists. References can be remapped only once both copies are there.
    b.Sibling = a;
    b.Target = outside;
    b.SetEnabled(false);

    SceneObject& copy = Clone(root);
    // Stops the test here if children are missing, since Child(0) and Child(1) below rely on them.
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
    SceneObject& cLeft = copy.GetTransform().Child(0).GetObject();
    SceneObject& cRight = copy.GetTransform().Child(1).GetObject();
    auto* ca = cLeft.GetComponent<Linker>();
    auto* cb = cRight.GetComponent<Linker>();
    ASSERT_TRUE(ca && cb);

    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(cLeft.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(ca->Count, 7);
    EXPECT_EQ(ca->Taste, Flavour::Sour);
    EXPECT_EQ(ca->Label, "hello");
    EXPECT_EQ(ca->Offset, Vec3(4, 5, 6));
    EXPECT_EQ(ca->Target.Get(), &cRight) << "reference inside the hierarchy points at the copy";
    EXPECT_EQ(ca->Sibling.Get(), cb);
    EXPECT_EQ(cb->Sibling.Get(), ca);
    EXPECT_EQ(cb->Target.Get(), &outside) << "reference outside the hierarchy is kept";
    ASSERT_EQ(ca->Others.size(), 2u);
    EXPECT_EQ(ca->Others[0].Get(), &outside);
    // The root itself counts as inside the hierarchy, so a reference to it becomes one to the
    // copied root.
    EXPECT_EQ(ca->Others[1].Get(), &copy);
    ASSERT_TRUE(ca->Limits.has_value());
    EXPECT_EQ(ca->Limits->Max, 2.5f);
    EXPECT_EQ(ca->Limits->Marker.Get(), &cLeft) << "references nested in structs are remapped too";
    EXPECT_FALSE(cb->Enabled());
    // The original's list holds "none". A single "right" proves that the list was not copied and
    // that the hook ran once, after Sibling was filled in.
    EXPECT_THAT(ca->CreatedSeen, ::testing::ElementsAre("right"));
    EXPECT_EQ(a.Sibling.Get(), &b) << "the original is untouched";
}

TEST_F(CloneTest, TemplateInTemplateSceneIsDormantAndItsCloneRuns) {
    // Objects in the template scene stay inactive in the hierarchy, which keeps OnCreate from
    // running on the component added next.
    SceneObject& tmpl = Engine().CreateObjectIn(Engine().TemplateScene(), "tmpl");
    auto& l = tmpl.AddComponent<Linker>();
    l.Count = 3;
    EXPECT_TRUE(l.CreatedSeen.empty()) << "templates never run hooks";
    EXPECT_FALSE(tmpl.ActiveInHierarchy());

    SceneObject& copy = Clone(tmpl);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // The clone goes to the active scene and not to the scene of its source; that is what wakes it
    // up.
    EXPECT_EQ(copy.GetScene(), &Engine().ActiveScene());
    auto* cl = copy.GetComponent<Linker>();
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->Count, 3);
    // Sibling was never set, so the one OnCreate run of the clone records "none".
    EXPECT_THAT(cl->CreatedSeen, ::testing::ElementsAre("none"));
}

TEST(EnumInfo, ParsesMembersWithExplicitValues) {
    // The null pointer only carries the enum type to the lookup; there is no Flavour value behind
    // it.
    const EnumInfo& info = EnumInfoOf(static_cast<Flavour*>(nullptr));
    EXPECT_EQ(info.ValueOf("Plain"), 0);
    EXPECT_EQ(info.ValueOf("Spicy"), 5);
    EXPECT_EQ(info.ValueOf("Sour"), 6);
    // An unknown name gives an empty result, which can't be mistaken for 0, the value of Plain.
    EXPECT_FALSE(info.ValueOf("Sweet").has_value());
    EXPECT_EQ(info.NameOf(6), "Sour");
}

TEST(TypeRegistry, FindsTypesByTheirCppNameAndKnowsTheirHooks) {
    const TypeInfo& t = TypeRegistry::Of<Linker>();
    // Compares addresses: lookup by name and lookup by type must lead to the same TypeInfo object.
    EXPECT_EQ(TypeRegistry::Find(t.Name()), &t);
    EXPECT_EQ(t.Category(), TypeCategory::Component);
    // Linker does override OnCreate, so the hook mask leaves that one out.
    EXPECT_EQ(t.Hooks(), 0u) << "Linker overrides no per-frame hook";
    ASSERT_NE(t.FindField("Taste"), nullptr);
    EXPECT_EQ(t.FindField("Taste")->Type->Kind, FieldKind::Enum);
    EXPECT_EQ(TypeRegistry::Of<Range>().Category(), TypeCategory::Struct);
}

TEST_F(CloneTest, ComponentCloneReturnsTheCopyOfThatComponentWhenADeadOneComesFirst) {
    SceneObject& o = SceneObject::Create("o");
    std::vector<Linker*> parts;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(&o.AddComponent<Linker>());
        parts.back()->Count = i;
    }
    // With the first component skipped, the copies have counts 1, 2 and 3. The source sits at
    // index 2, but its copy is at index 1; using the source index on the copies would return the
    // one with count 3.
    Destroy(*parts[0]);  // dead until the end of the frame, and skipped by the copy
    Linker& copy = Clone(*parts[2]);
    EXPECT_NE(&copy.GetObject(), &o);
    EXPECT_EQ(copy.Count, 2);
    // Cloning one component copies its whole object: four components less the dead one leaves
    // three.
    EXPECT_EQ(copy.GetObject().GetComponents<Linker>().size(), 3u);
}

}  // namespace
