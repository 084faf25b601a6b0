// Finding every active component of a type through the engine's live lists.
#include "platform/loop/Engine.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace Platform;
using ::testing::UnorderedElementsAre;

class Walker : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
};
class Runner : public Walker {
public:
    static void Reflect(TypeBuilder& b) { Walker::Reflect(b); }
};
class Rock : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
};

using LiveListTest = Testing::EngineTest;

TEST_F(LiveListTest, HoldsActiveEnabledComponentsOfTheTypeAndItsDerivedTypes) {
    SceneObject& group = SceneObject::Create("group");
    Walker& a = SceneObject::Create("a", &group.GetTransform()).AddComponent<Walker>();
    Walker& b = SceneObject::Create("b").AddComponent<Walker>();
    Runner& r = SceneObject::Create("r").AddComponent<Runner>();
    SceneObject::Create("rock").AddComponent<Rock>();
    EXPECT_THAT(Engine().FindAllOfType<Walker>(), UnorderedElementsAre(&a, &b, &r));
    EXPECT_THAT(Engine().FindAllOfType<Runner>(), UnorderedElementsAre(&r));

    group.SetActive(false);  // a parent switched off takes its children's components out
    b.SetEnabled(false);
    EXPECT_THAT(Engine().FindAllOfType<Walker>(), UnorderedElementsAre(&r));
    group.SetActive(true);
    EXPECT_THAT(Engine().FindAllOfType<Walker>(), UnorderedElementsAre(&a, &r));

    Destroy(r.GetObject());  // leaves at once, not at the end of the frame
    Destroy(a);
    EXPECT_TRUE(Engine().FindAllOfType<Walker>().empty());
    StepFrames(1);
    EXPECT_TRUE(Engine().FindAllOfType<Walker>().empty());
    Walker& c = SceneObject::Create("c").AddComponent<Walker>();
    b.SetEnabled(true);
    EXPECT_THAT(Engine().FindAllOfType<Walker>(), UnorderedElementsAre(&b, &c));
}

TEST_F(LiveListTest, ManyJoinsAndLeavesKeepEveryEntryOnce) {
    std::vector<Walker*> walkers;
    for (int i = 0; i < 50; ++i) walkers.push_back(&SceneObject::Create("w").AddComponent<Walker>());
    // Leave from the middle, the front and the back; the last entries move into the holes.
    for (int i : {25, 0, 49, 10, 11, 48}) walkers[i]->GetObject().SetActive(false);
    std::vector<Walker*> found = Engine().FindAllOfType<Walker>();
    EXPECT_EQ(found.size(), 44u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(std::count(found.begin(), found.end(), walkers[i]), walkers[i]->IsActiveAndEnabled() ? 1 : 0) << i;
}

}  // namespace
