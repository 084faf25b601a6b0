// Pools over the engine's clone: naming, growth, returns, ReturnAll under changing handlers,
// restored scale, particle clones returning themselves, and lookups by pool key.
#include "core/runtime/pools/ParticlePoolableElement.h"
#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolableElement.h"
#include "core/runtime/pools/PoolsManager.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Core::Pool;
using Core::PoolableElement;
using Core::PoolType;

// Exercises pools of cloned scene objects and the manager that groups them. A test makes a
// template, creates a pool from it, steps a frame if it needs clones made in advance, then takes
// clones with Get and gives them back through the pool, the clone's own element or the end of its
// particles. A clone moves between the active and disabled sets while the full set goes on
// counting it. The manager tests build pools from containers and look them up by enum member. The
// manager's static instance outlives a test, so the fixture resets it before and after.
class Marker : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
};

class PoolTest : public Testing::EngineTest {
protected:
    PoolTest() { Core::PoolsManager::ResetInstanceForTests(); }
    ~PoolTest() override { Core::PoolsManager::ResetInstanceForTests(); }

    /// A dormant template object, the way content templates are stored.
    SceneObject& Template(const std::string& name) { return Engine().CreateObjectIn(Engine().TemplateScene(), name); }

    // Keeps the child order, which the callers compare as well as the names.
    static std::vector<std::string> ChildNames(const SceneObject& o) {
        std::vector<std::string> names;
        for (Transform* child : o.GetTransform().Children()) names.push_back(child->GetObject().Name());
        return names;
    }
};

TEST_F(PoolTest, FirstFrameMakesInitCountAtRestAndGetGrowsByOne) {
    SceneObject& bone = Template("Bone");
    Pool& pool = Pool::Create(bone, 3, "BonePool", nullptr, PoolType::Default);
    // Create makes no clones itself; the initial three appear during the first frame, so code that
    // runs earlier finds the pool empty.
    EXPECT_EQ(pool.AllItems().Size(), 0u);
    StepFrames(1);
    EXPECT_THAT(ChildNames(pool.GetObject()),
                ::testing::ElementsAre("Pooled_Bone_0", "Pooled_Bone_1", "Pooled_Bone_2"));
    for (Transform* child : pool.GetTransform().Children()) EXPECT_FALSE(child->GetObject().ActiveSelf());
    EXPECT_EQ(pool.DisabledItems().Size(), 3u);

    std::vector<SceneObject*> got;
    // The first three calls use up the resting clones. The fourth finds none and makes one, whose
    // number continues the sequence at 3.
    for (int i = 0; i < 4; ++i) got.push_back(pool.Get());
    EXPECT_EQ(got[3]->Name(), "Pooled_Bone_3");
    for (SceneObject* o : got) EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(pool.ActiveItems().Size(), 4u);
    EXPECT_EQ(pool.DisabledItems().Size(), 0u);
    EXPECT_EQ(pool.AllItems().Size(), 4u);
    EXPECT_EQ(got[0]->GetComponent<PoolableElement>()->Pool(), &pool);
}

TEST_F(PoolTest, ReturnTwiceOrForeignObjectIsIgnored) {
    Pool& pool = Pool::Create(Template("Coin"), 0, "Coins", nullptr, PoolType::Default);
    // Serves twice: as a parent outside the pool, to show that Return moves the clone back under
    // it, and later as an object the pool never made.
    SceneObject& parent = SceneObject::Create("elsewhere");
    SceneObject* coin = pool.Get();
    coin->GetTransform().SetParent(&parent.GetTransform());
    int returned = 0;
    coin->GetComponent<PoolableElement>()->OnReturned.Subscribe([&] { ++returned; });
    pool.Return(*coin);
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(coin->GetTransform().Parent(), &pool.GetTransform());
    // The clone is already at rest, so this call must not raise OnReturned again or add a second
    // entry to the disabled set.
    pool.Return(*coin);
    EXPECT_EQ(returned, 1);
    pool.Return(parent);
    EXPECT_EQ(pool.DisabledItems().Size(), 1u);
    EXPECT_EQ(pool.AllItems().Size(), 1u);
}

TEST_F(PoolTest, ReturnAllReturnsEachClonePresentAtTheCallOnceWhileHandlersChangeTheSet) {
    Pool& pool = Pool::Create(Template("Fx"), 0, "FxPool", nullptr, PoolType::Default);
    std::vector<SceneObject*> clones = {pool.Get(), pool.Get(), pool.Get()};
    std::map<std::string, int> returns;
    // Limits the handlers to one extra Get. Without it every return would hand a clone out again
    // and the final active count would not be 1.
    bool regot = false;
    for (SceneObject* c : clones) {
        // Captured by copy, since this local ends with each pass of the loop while the handler
        // runs later. The other captures are references to variables that last through ReturnAll.
        std::string name = c->Name();
        c->GetComponent<PoolableElement>()->OnReturned.Subscribe([&, name] {
            ++returns[name];
            if (!regot) {  // the first handler hands a clone out again, changing the active set mid-way
                regot = true;
                (void)pool.Get();
            }
        });
    }
    pool.ReturnAll();
    EXPECT_EQ(returns.size(), 3u);
    for (const auto& [name, count] : returns) EXPECT_EQ(count, 1) << name;
    // The clone handed out by the first handler stays active, because ReturnAll works on the three
    // that were active when it began. The total stays at 3, so that Get reused a returned clone
    // instead of making a fourth.
    EXPECT_EQ(pool.ActiveItems().Size(), 1u);
    EXPECT_EQ(pool.AllItems().Size(), 3u);
}

TEST_F(PoolTest, ElementReturnRestoresFirstActiveScale) {
    SceneObject& box = Template("Box");
    box.GetTransform().SetLocalScale(Vec3(2.f));
    Pool& pool = Pool::Create(box, 0, "Boxes", nullptr, PoolType::Default);

    // Handed out and returned before its first frame: the template's scale stays.
    SceneObject* early = pool.Get();
    early->GetTransform().SetLocalScale(Vec3(5.f));
    early->GetComponent<PoolableElement>()->Return();
    // No frame has run since Get, so the 5 was never taken as the clone's own scale and the
    // template's 2 comes back.
    EXPECT_EQ(early->GetTransform().LocalScale(), Vec3(2.f));

    SceneObject* clone = pool.Get();
    ASSERT_EQ(clone, early);
    clone->GetTransform().SetLocalScale(Vec3(1.5f));  // set up in the get frame, before its first frame
    // This first active frame fixes the scale to restore. It holds the 1.5 set just before, so the
    // later change to 4 is undone back to 1.5, not to the template's 2.
    StepFrames(1);
    clone->GetTransform().SetLocalScale(Vec3(4.f));  // as a scale tween would
    clone->GetComponent<PoolableElement>()->Return();
    EXPECT_EQ(clone->GetTransform().LocalScale(), Vec3(1.5f));
    EXPECT_FALSE(clone->ActiveSelf());
}

// Counts its enables and notes where its object stood when it was enabled.
class EnableProbe : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
    int Enables = 0;
    int Frames = 0;
    // Starts at a position no test places a clone at, so a probe that was never enabled can't pass
    // for a placed one.
    Vec3 EnabledAt{-1.f};
    void OnEnable() override {
        ++Enables;
        EnabledAt = GetTransform().Position();
    }
    // Runs until something stops it, so a count that no longer rises shows that the routine was
    // ended from outside.
    Routine CountFrames() {
        for (;;) {
            ++Frames;
            co_await NextFrame{};
        }
    }
};

TEST_F(PoolTest, PrewarmedClonesRestUntilHandedOutAndCallbackPlacesBeforeEnable) {
    SceneObject& t = Template("Zombie");
    t.AddComponent<EnableProbe>();
    Pool& pool = Pool::Create(t, 3, "Zombies", nullptr, PoolType::Default);
    StepFrames(1);
    for (Transform* child : pool.GetTransform().Children())
        EXPECT_EQ(child->GetObject().GetComponent<EnableProbe>()->Enables, 0) << child->GetObject().Name();

    // One from the rest and one made on demand: both placed while at rest, then enabled once.
    for (int i = 0; i < 4; ++i) {
        bool sawAtRest = false;
        // The callback runs while the clone is still inactive. EnabledAt is recorded inside
        // OnEnable, so it matches the position set here only if placement comes first; with the
        // order swapped, enable logic would see the old position.
        EnableProbe* p = pool.Get<EnableProbe>([&](EnableProbe* probe) {
            sawAtRest = !probe->GetObject().ActiveInHierarchy();
            probe->GetTransform().SetPosition({1.f, 2.f, float(i)});
        });
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(sawAtRest);
        EXPECT_TRUE(p->GetObject().ActiveInHierarchy());
        EXPECT_EQ(p->Enables, 1);
        EXPECT_EQ(p->EnabledAt, Vec3(1.f, 2.f, float(i)));
    }
    // The template has no particle system, so the caller gets null, yet the clone has been handed
    // out: 4 from the loop plus this one make 5 active.
    EXPECT_EQ(pool.Get<ParticleSystem>(), nullptr) << "a missing component yields null but still counts";
    EXPECT_EQ(pool.ActiveItems().Size(), 5u);
}

TEST_F(PoolTest, CallbackThatThrowsLeavesTheCloneAtRest) {
    Pool& pool = Pool::Create(Template("Coin"), 1, "Coins", nullptr, PoolType::Default);
    StepFrames(1);
    // The exception passes through Get to the caller. The clone must still be in the disabled set
    // and inactive afterwards, so that a later Get can use it.
    EXPECT_THROW(pool.Get<SceneObject>([](SceneObject*) { throw std::runtime_error("bad placement"); }),
                 std::runtime_error);
    EXPECT_EQ(pool.ActiveItems().Size(), 0u);
    EXPECT_EQ(pool.DisabledItems().Size(), 1u);
    EXPECT_FALSE(pool.DisabledItems().Items().front()->ActiveSelf());
}

TEST_F(PoolTest, ReturnStopsTheClonesRoutinesAndKillsItsTweens) {
    SceneObject& t = Template("Loot");
    // The probe sits on a child, so the test covers work running below the clone's root as well as
    // on it: the routine and the move belong to the child, the scale tween to the root.
    SceneObject::Create("Gem", &t.GetTransform()).AddComponent<EnableProbe>();
    Pool& pool = Pool::Create(t, 0, "LootPool", nullptr, PoolType::Default);
    SceneObject* loot = pool.Get();
    EnableProbe* probe = loot->GetComponentInChildren<EnableProbe>();
    ASSERT_NE(probe, nullptr);
    (void)probe->StartRoutine(probe->CountFrames());
    (void)Tweens::MoveLocal(probe->GetTransform(), {0.f, 10.f, 0.f}, 1.f);
    (void)Tweens::Scale(loot->GetTransform(), 3.f, 1.f);
    StepFrames(2);
    ASSERT_GT(probe->Frames, 1);
    // Both tweens last 1 s and are still running here, so the zero after Return comes from Return
    // and not from their natural end.
    ASSERT_EQ(Tweens::ActiveCount(), 2u);

    pool.Return(*loot);
    // Taken right after Return; three more frames must change neither the count nor the position.
    const int frames = probe->Frames;
    const Vec3 at = probe->GetTransform().LocalPosition();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    StepFrames(3);
    EXPECT_EQ(probe->Frames, frames);
    EXPECT_EQ(probe->GetTransform().LocalPosition(), at);
}

TEST_F(PoolTest, DestroyedCloneIsNeverHandedOutAgain) {
    Pool& pool = Pool::Create(Template("Bone"), 2, "Bones", nullptr, PoolType::Default);
    StepFrames(1);
    // Destroyed behind the pool's back while it is still listed as resting. The first Get must
    // skip it or hand out the survivor, and the second has to make a new clone.
    Platform::Destroy(*pool.DisabledItems().Items().front());
    SceneObject* a = pool.Get();
    SceneObject* b = pool.Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsAlive() && b->IsAlive());
    // Numbers 0 and 1 were used for the initial clones; the new one takes 2, so a destroyed
    // clone's number is not given out again.
    EXPECT_EQ(b->Name(), "Pooled_Bone_2");
}

TEST_F(PoolTest, ParticleCloneReturnsItselfWhenItsParticlesStop) {
    SceneObject& fx = Template("Blood");
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    // Emission of 0.05 s and a lifetime of 0.1 s let the effect finish within the 30 steps that
    // the waits below allow.
    ps.SetDuration(0.05f);
    ps.SetStartLifetime(0.1f);
    ps.SetBursts({{0.f, 5}});
    Pool& pool = Pool::Create(fx, 1, "BloodPool", nullptr, PoolType::Particle);
    StepFrames(1);
    ASSERT_EQ(pool.DisabledItems().Size(), 1u);

    SceneObject* clone = pool.Get();
    // The template carries only the particle system; the element that returns the clone comes from
    // the pool, chosen by PoolType::Particle.
    ASSERT_NE(clone->GetComponent<Core::ParticlePoolableElement>(), nullptr);
    int returned = 0;
    clone->GetComponent<PoolableElement>()->OnReturned.Subscribe([&] { ++returned; });
    EXPECT_TRUE(clone->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(StepUntil([&] { return returned > 0; }, 30));
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(clone->ActiveSelf());
    EXPECT_EQ(pool.ActiveItems().Size(), 0u);

    // Handed out again, it plays again and comes back again.
    ASSERT_EQ(pool.Get(), clone);
    // The handler subscribed above survives the return, so it counts this second round too and the
    // total becomes 2.
    EXPECT_TRUE(StepUntil([&] { return returned > 1; }, 30));
    EXPECT_EQ(returned, 2);
}

class PoolsManagerTest : public PoolTest {
protected:
    // Makes one template per entry, named like its pool, and adds the container to the list that
    // the tests pass to Init.
    Core::Settings::PoolsContainer& Container(const std::string& name, PoolType type,
                                              std::vector<std::pair<std::string, int>> pools) {
        auto c = std::make_unique<Core::Settings::PoolsContainer>();
        c->SetName(name);
        c->PoolControllerType = type;
        for (auto& [poolName, count] : pools)
            c->Datas.push_back({poolName, count, Platform::Ref<SceneObject>(&Template(poolName))});
        _assets.push_back(std::move(c));
        // Points at the heap object, not at the vector's slot, so the reference stays good when
        // _assets grows. _refs is declared after _assets and is therefore destroyed first.
        _refs.emplace_back(_assets.back().get());
        return *_assets.back();
    }
    Core::PoolsManager& MakeManager() { return SceneObject::Create("PoolsManager").AddComponent<Core::PoolsManager>(); }
    std::vector<std::unique_ptr<Core::Settings::PoolsContainer>> _assets;
    std::vector<Platform::Ref<Core::Settings::PoolsContainer>> _refs;
};

TEST_F(PoolsManagerTest, BuildsGroupsAndFindsPoolsByEnumMember) {
    Container("FX_UI", PoolType::Particle, {{"ProgressBarStarBrush", 1}, {"MoneyProgrssClaimed", 2}});
    Container("Money", PoolType::Default, {{"Bone", 3}});
    Core::PoolsManager& manager = MakeManager();
    manager.Init(nullptr, _refs);
    EXPECT_EQ(Core::PoolsManager::Instance(), &manager);

    // The enum type gives the group name and the member gives the pool name. Lookup goes by these
    // names, so the container text and the enum must be spelled alike, as with
    // MoneyProgrssClaimed.
    Pool& claimed = manager.GetPool(Core::PoolEnums::FX_UI::MoneyProgrssClaimed);
    EXPECT_EQ(claimed.Name(), "MoneyProgrssClaimed");
    EXPECT_EQ(claimed.GetTransform().Parent()->GetObject().Name(), "FX_UI");
    EXPECT_EQ(claimed.GetTransform().Parent()->Parent(), &manager.GetTransform());
    EXPECT_EQ(claimed.PoolContainerType(), PoolType::Particle);
    EXPECT_EQ(manager.GetPool(Core::PoolEnums::Money::Bone).PoolContainerType(), PoolType::Default);

    StepFrames(1);
    SceneObject* bone = manager.GetElement(Core::PoolEnums::Money::Bone);
    EXPECT_EQ(bone->Name(), "Pooled_Bone_0");
    manager.ReturnAll();
    EXPECT_FALSE(bone->ActiveSelf());
}

TEST_F(PoolsManagerTest, MissingGroupOrPoolThrowsNamingIt) {
    Container("Money", PoolType::Default, {{"Bone", 0}});
    Core::PoolsManager& manager = MakeManager();
    manager.Init(nullptr, _refs);
    // Caught by hand because the text matters: here the group exists and the pool is named, while
    // in the next case the whole group is absent and the group is named.
    try {
        (void)manager.GetPool(Core::PoolEnums::Money::Coin);
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Coin"));
    }
    try {
        (void)manager.GetPool(Core::PoolEnums::FX_Boosters::Tnt);
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("FX_Boosters"));
    }
}

TEST_F(PoolsManagerTest, DuplicateGroupFailsAndSecondManagerRemovesItself) {
    Container("UI", PoolType::Default, {{"BoosterTimer", 0}});
    Container("UI", PoolType::Default, {{"BoosterTimer", 0}});
    Core::PoolsManager& manager = MakeManager();
    EXPECT_THROW(manager.Init(nullptr, _refs), std::invalid_argument);

    Core::PoolsManager& second = MakeManager();
    Platform::Ref<SceneObject> secondObject(&second.GetObject());
    // Init finds the first manager in place and destroys this object at once, with no frame
    // needed. After this call only the Ref may be used, not second.
    second.Init(nullptr, {});
    EXPECT_FALSE(secondObject);
    // The first manager remains the instance even though its own Init threw on the repeated "UI"
    // group.
    EXPECT_EQ(Core::PoolsManager::Instance(), &manager);
}

}  // namespace

PLATFORM_REGISTER_TYPE(Marker);
PLATFORM_REGISTER_TYPE(EnableProbe);
