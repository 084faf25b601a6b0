// Content files into objects: every field kind, nested children, placed templates with overrides,
// references inside a file and to assets and templates, and settings assets by path and folder.
#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/object/Layers.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace Platform;
using Testing::ContentProbe;
using ::testing::ElementsAre;
using Testing::ProbeMode;
using Testing::ProbeSettings;

// Adds nothing to the base fixture, so these tests start on the sample content and not on a
// scratch folder.
class ContentLoaderTest : public Testing::ContentTest {};

// Looks at the roots only, not at their children, and returns the first match. A missing name
// throws, which fails the test at once and spares callers a null check.
SceneObject& RootNamed(Scene& scene, const std::string& name) {
    for (Transform* t : scene.Roots())
        if (t->GetObject().Name() == name) return t->GetObject();
    throw std::runtime_error("no root " + name);
}

// Counts lines equal to the whole text, such as "OnCreate:World/world"; a prefix alone matches
// nothing.
int CountOf(const std::string& line) {
    auto& log = ContentProbe::Log();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

TEST_F(ContentLoaderTest, SceneFileMakesTheObjectsItDescribes) {
    Scene& scene = LoadNow(0);
    EXPECT_EQ(scene.Name(), "Main");
    // An assertion, because the lines below index into the list. The roots are then expected in a
    // fixed order.
    ASSERT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(scene.Roots()[0]->GetObject().Name(), "World");
    EXPECT_EQ(scene.Roots()[1]->GetObject().Name(), "ZombieA");
    EXPECT_EQ(scene.Roots()[2]->GetObject().Name(), "Zombie");

    SceneObject& world = RootNamed(scene, "World");
    EXPECT_EQ(world.Tag(), "Respawn");
    // Compared through the layer's name, so the test does not depend on its number.
    EXPECT_EQ(world.Layer(), Layers::NameToLayer("Ground"));
    EXPECT_EQ(world.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(world.GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(world.GetTransform().LocalEulerAngles().y, 90.f, 1e-3f);

    ASSERT_EQ(world.GetTransform().ChildCount(), 2);
    SceneObject& child = world.GetTransform().Child(0).GetObject();
    SceneObject& pickup = world.GetTransform().Child(1).GetObject();
    EXPECT_EQ(child.Name(), "Child");
    EXPECT_FALSE(child.ActiveSelf());
    ASSERT_EQ(child.GetTransform().ChildCount(), 1);
    EXPECT_EQ(child.GetTransform().Child(0).GetObject().Name(), "Grandchild");
    EXPECT_EQ(child.GetTransform().Child(0).LocalPosition(), Vec3(0, 1, 0));

    auto* p = world.GetComponent<ContentProbe>();
    ASSERT_NE(p, nullptr);
    auto* childProbe = child.GetComponent<ContentProbe>();
    ASSERT_NE(childProbe, nullptr);
    EXPECT_FALSE(childProbe->Enabled());
    EXPECT_FLOAT_EQ(p->_speed, 4.5f);
    EXPECT_EQ(p->_count, -7);
    // 200 fits a uint8_t but not a signed byte, so reading it through a signed type would show.
    EXPECT_EQ(p->_small, 200);
    EXPECT_EQ(p->_label, "world");
    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_offset, Vec3(0.5f, 1, -2));
    EXPECT_EQ(p->_size, Vec2(3, 4));
    EXPECT_EQ(p->_cell, Vec2Int(5, -6));
    // The angle is worked back from a quaternion, so it is compared with a small tolerance.
    EXPECT_NEAR(Rotations::ToEuler(p->_turn).z, 90.f, 1e-3f);
    // Channels are bytes divided by 255: 128 gives about 0.502 and 64 about 0.251.
    EXPECT_EQ(p->_tint, Rgba(1.f, 128.f / 255.f, 0.f, 64.f / 255.f));
    EXPECT_THAT(p->_tints, ElementsAre(Rgba(1, 0, 0, 1), Rgba(0, 1, 0, 0.5f)));
    EXPECT_EQ(p->_mode, ProbeMode::Fast);
    EXPECT_THAT(p->_points, ElementsAre(Vec3(1, 1, 1), Vec3(2, 2, 2)));
    ASSERT_TRUE(p->_limit.has_value());
    EXPECT_FLOAT_EQ(*p->_limit, 9.f);
    EXPECT_FLOAT_EQ(p->_nested.Weight, 2.5f);
    EXPECT_THAT(p->_nested.Steps, ElementsAre(1, 2, 3));
    EXPECT_EQ(p->_nested.Mode, ProbeMode::Slow);
    ASSERT_EQ(p->_nestedList.size(), 2u);
    EXPECT_THAT(p->_nestedList[1].Steps, ElementsAre(4));

    // References inside the file, by object id and by component id (an object id filling a component
    // reference names that object's component of the field's type).
    EXPECT_EQ(p->_target.Get(), &pickup);
    EXPECT_EQ(p->_partner.Get(), childProbe);
    EXPECT_EQ(p->_partnerByObject.Get(), childProbe);
    // They were set before any OnCreate ran.
    EXPECT_EQ(p->_partnerLabelAtCreate, "child");

    // An asset reference, and assets that refer to each other in a ring.
    ASSERT_TRUE(p->_settings);
    EXPECT_EQ(p->_settings->Name(), "Fast");
    EXPECT_FLOAT_EQ(p->_settings->_speed, 20.f);
    ASSERT_TRUE(p->_settings->_next);
    EXPECT_EQ(p->_settings->_next->Name(), "SlowSettings");
    // Fast leads to SlowSettings and back to the very same Fast. Loading has to hand out the asset
    // it is still reading when the ring closes, or it would never end or would make a second copy.
    EXPECT_EQ(p->_settings->_next->_next.Get(), p->_settings.Get());

    // Template references point at the dormant template root and its component.
    ASSERT_TRUE(p->_prefab);
    EXPECT_TRUE(p->_prefab->IsDormant());
    EXPECT_EQ(p->_prefab->Name(), "Zombie");
    // The component reference must lead to the component on the template root itself, not to one
    // on a placed copy.
    EXPECT_EQ(p->_prefabProbe.Get(), p->_prefab->GetComponent<ContentProbe>());
}

TEST_F(ContentLoaderTest, PlacedTemplatesTakeOverridesAndKeepTheirReferencesInside) {
    Scene& scene = LoadNow(0);
    SceneObject& a = RootNamed(scene, "ZombieA");
    SceneObject& b = RootNamed(scene, "Zombie");
    SceneObject& world = RootNamed(scene, "World");
    // The template root is dormant, but a copy placed in a scene must not be.
    EXPECT_FALSE(a.IsDormant());
    EXPECT_EQ(a.Tag(), "Enemy");
    EXPECT_EQ(a.GetTransform().LocalPosition(), Vec3(10, 0, 0));

    auto* aBody = a.GetComponent<ContentProbe>();
    ASSERT_EQ(a.GetTransform().ChildCount(), 1);
    SceneObject& aLegsObject = a.GetTransform().Child(0).GetObject();
    auto* aLegs = aLegsObject.GetComponent<ContentProbe>();
    ASSERT_TRUE(aBody && aLegs);
    EXPECT_EQ(aLegsObject.GetTransform().LocalPosition(), Vec3(0, -1, 0));
    // Overrides by component type and by the template's own id.
    EXPECT_FLOAT_EQ(aBody->_speed, 11.f);
    EXPECT_EQ(aBody->_label, "body");
    // This override points the body outside its template, at World. The other copy has no such
    // override and keeps its own legs as partner, as checked below.
    EXPECT_EQ(aBody->_partner.Get(), world.GetComponent<ContentProbe>());
    EXPECT_EQ(aLegs->_label, "fast legs");
    EXPECT_FALSE(aLegs->Enabled());
    // References inside the template lead to this copy, not to the template or the other copy.
    EXPECT_EQ(aLegs->_partner.Get(), aBody);
    EXPECT_EQ(aBody->_target.Get(), &aLegsObject);

    auto* bBody = b.GetComponent<ContentProbe>();
    auto* bLegs = b.GetTransform().Child(0).GetObject().GetComponent<ContentProbe>();
    ASSERT_TRUE(bBody && bLegs);
    // ZombieA, placed earlier in the scene, has 11 here. The 1 shows that its override changed
    // that copy alone and not the shared template.
    EXPECT_FLOAT_EQ(bBody->_speed, 1.f);
    EXPECT_EQ(bBody->_partner.Get(), bLegs);
    EXPECT_EQ(bLegs->_partner.Get(), bBody);
    EXPECT_TRUE(bLegs->Enabled());

    // Hooks ran on the copies only, every OnCreate before any OnEnable; the disabled ones got no OnEnable.
    EXPECT_EQ(CountOf("OnCreate:Zombie/body"), 1);
    EXPECT_EQ(CountOf("OnEnable:ZombieA/fast legs"), 0);
    EXPECT_EQ(CountOf("OnEnable:Child/child"), 0);
    auto& log = ContentProbe::Log();
    // rfind with position 0 tests for a prefix. Searching backwards finds the last OnCreate, and
    // base() of that iterator points one past it.
    auto lastCreate = std::find_if(log.rbegin(), log.rend(), [](auto& s) { return s.rfind("OnCreate", 0) == 0; });
    auto firstEnable = std::find_if(log.begin(), log.end(), [](auto& s) { return s.rfind("OnEnable", 0) == 0; });
    ASSERT_NE(firstEnable, log.end());
    // The 1 added on the right makes up for base() pointing one past. With OnCreate lines at 0 to
    // 4 and the first OnEnable at 5 this compares 5 with 6 and passes; an OnCreate at 6 would give
    // 7 against 6 and fail.
    EXPECT_LT(std::distance(log.begin(), lastCreate.base()), std::distance(log.begin(), firstEnable) + 1);
    EXPECT_EQ(CountOf("OnCreate:World/world"), 1);
    EXPECT_EQ(CountOf("OnEnable:World/world"), 1);

    // The template is loaded once and shared.
    EXPECT_TRUE(TemplateStore::Instance().IsLoaded("templates/Zombie.json"));
    // Two copies and the references from World all share this one template.
    EXPECT_EQ(TemplateStore::Instance().Count(), 1u);
}

TEST_F(ContentLoaderTest, SettingsAssetsLoadOncePerPathAndByFolderInNameOrder) {
    std::vector<Ref<Asset>> all = Resources::LoadAll("Core");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Name(), "A");
    EXPECT_EQ(all[1]->Name(), "B");
    EXPECT_EQ(all[2]->Name(), "C");
    EXPECT_EQ(all[0]->Path(), "resources/Core/A.json");
    EXPECT_EQ(all[2]->Type().Name(), "Testing::OtherProbeSettings");

    // The typed call keeps only assets of that type, so C, a Testing::OtherProbeSettings, drops
    // out of the three.
    std::vector<Ref<ProbeSettings>> probes = Resources::LoadAll<ProbeSettings>("Core");
    ASSERT_EQ(probes.size(), 2u);
    // The same address as from the untyped call: both are served from one cache.
    EXPECT_EQ(probes[0].Get(), all[0].Get());
    EXPECT_EQ(probes[1]->_label, "b");
    EXPECT_EQ(Resources::LoadAll("Core")[1].Get(), all[1].Get());

    Ref<ProbeSettings> fast = Resources::Load<ProbeSettings>("settings/Fast.json");
    EXPECT_EQ(Resources::Load<ProbeSettings>("settings/Fast.json").Get(), fast.Get());
    // Asking for the wrong type is a mistake of the caller, not of the content, so it is not a
    // ContentError.
    EXPECT_THROW((void)Resources::Load<Testing::OtherProbeSettings>("settings/Fast.json"), std::invalid_argument);
    // An empty folder and one that does not exist both give an empty list, not an error.
    EXPECT_TRUE(Resources::LoadAll("Empty").empty());
    EXPECT_TRUE(Resources::LoadAll("NoSuchFolder").empty());

    // The cache survives scene loads and frames, and a test can clear it.
    StepFrames(2);
    EXPECT_TRUE(fast);
    AssetStore::Instance().Clear();
    // A Ref does not keep its asset alive: clearing the store turns the existing ones false, and
    // holders have to load again.
    EXPECT_FALSE(fast);
    EXPECT_FALSE(all[0]);
    Ref<ProbeSettings> again = Resources::Load<ProbeSettings>("settings/Fast.json");
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->_speed, 20.f);
}

// Never opens the file. The path goes into the label so that the test can see what the loader was
// given, and one path throws a plain exception to stand for unreadable bytes. The name is left
// unset, yet the test expects "Raw", so the store has to supply it.
std::unique_ptr<Asset> LoadProbeFile(std::string_view path) {
    if (path == "settings/Broken.probe") throw std::runtime_error("bad probe bytes");
    auto made = std::make_unique<ProbeSettings>();
    // An object made by hand does not pass through the JSON reader, so the loader gives it its
    // type.
    made->SetType(TypeRegistry::Of<ProbeSettings>());
    made->_label = std::string(path);
    return made;
}

TEST_F(ContentLoaderTest, FilesOfARegisteredExtensionLoadThroughTheirLoader) {
    UseScratchContent();
    // The extension is given without its dot.
    AssetStore::RegisterFileLoader("probe", &LoadProbeFile);
    Write("settings/Raw.probe", "raw");
    Write("settings/Broken.probe", "raw");
    Write(
        "scenes/S.json",
        R"({"objects": [{"name": "A", "components": [{"type": "Testing::ContentProbe", "_settings": {"asset": "settings/Raw.probe"}}]}]})");
    Write("build.json", R"({"scenes": ["scenes/S.json"]})");
    // UseScratchContent reloaded the build list before this build.json was written, so without a
    // second reload index 0 would not lead to this scene.
    Loader().ReloadBuild();
    Scene& scene = LoadNow(0);
    auto* p = scene.Roots()[0]->GetObject().GetComponent<ContentProbe>();
    ASSERT_TRUE(p && p->_settings);
    EXPECT_EQ(p->_settings->_label, "settings/Raw.probe");
    EXPECT_EQ(p->_settings->Name(), "Raw");
    // A direct load returns the object the scene already refers to, so custom loaders share the
    // cache as well.
    EXPECT_EQ(&AssetStore::Instance().Load("settings/Raw.probe"), p->_settings.Get());
    try {
        (void)AssetStore::Instance().Load("settings/Broken.probe");
        // Records the failure without leaving the test, so the missing file below is still tried.
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The loader threw a plain runtime_error; the store turns it into a ContentError that
        // names the file and keeps the text.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("settings/Broken.probe: (file): bad probe bytes"));
    }
    EXPECT_THROW((void)AssetStore::Instance().Load("settings/Missing.probe"), ContentError);
}

}  // namespace
