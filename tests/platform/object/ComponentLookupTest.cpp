// Component lookups by type answer as dynamic_cast would, also once the answer is remembered per
// component type: bases, derived types, interfaces at another address, and types that do not match.
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

// An interface that does not derive from Component, so its part lies at another address.
class Sizable {
public:
    virtual ~Sizable() = default;
    virtual int Size() const = 0;
    // Gives the interface data of its own, so that a read through a wrongly adjusted pointer would
    // show a wrong value.
    int Padding[3] = {1, 2, 3};
};

class Plain : public Component {};
// Component comes in through Plain and Sizable is a second base, so going from one to the other
// needs a pointer adjustment.
class Big : public Plain, public Sizable {
public:
    int Size() const override { return 7; }
};
class Bigger final : public Big {
public:
    int Size() const override { return 9; }
};

class ComponentLookupTest : public Testing::EngineTest {};

TEST_F(ComponentLookupTest, LookupsMatchDynamicCastOnFirstAndLaterCalls) {
    SceneObject& a = SceneObject::Create("a");
    // The order of these three calls matters, as the first match wins: Bigger is also a Big and
    // comes before the real Big.
    Plain& plain = a.AddComponent<Plain>();
    Bigger& bigger = a.AddComponent<Bigger>();
    Big& big = a.AddComponent<Big>();
    // The first round works out each answer, and the later ones use what was remembered.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(a.GetComponent<Plain>(), &plain) << round;
        EXPECT_EQ(a.GetComponent<Big>(), static_cast<Big*>(&bigger)) << round;
        EXPECT_EQ(a.GetComponent<Bigger>(), &bigger) << round;
        Sizable* sizable = a.GetComponent<Sizable>();
        ASSERT_EQ(sizable, dynamic_cast<Sizable*>(static_cast<Component*>(&bigger))) << round;
        // Compared as void pointers because a typed comparison would convert Bigger to Sizable
        // first and hide the offset.
        EXPECT_NE(static_cast<void*>(sizable), static_cast<void*>(&bigger)) << "the interface lies elsewhere";
        EXPECT_EQ(sizable->Size(), 9);
        EXPECT_EQ(sizable->Padding[2], 3);

        std::vector<int> sizes;
        a.ForEachComponent<Sizable>([&](Sizable& s) { sizes.push_back(s.Size()); });
        // Plain has no Sizable part and is left out; the others follow in the order they were
        // added, 9 from Bigger and 7 from Big.
        EXPECT_EQ(sizes, (std::vector<int>{9, 7})) << round;
        EXPECT_EQ(a.GetComponents<Big>(), (std::vector<Big*>{&bigger, &big})) << round;
    }
}

TEST_F(ComponentLookupTest, TypesThatDoNotMatchStayUnmatchedAndDestroyedOnesAreSkipped) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a.GetTransform());
    a.AddComponent<Plain>();
    Big& inner = b.AddComponent<Big>();
    // A second round checks that a remembered "no match" stays one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a.GetComponent<Sizable>(), nullptr) << round;
        EXPECT_EQ(a.GetComponent<Bigger>(), nullptr) << round;
        // The parent holds just a Plain, so the search has to go down to b.
        EXPECT_EQ(a.GetComponentInChildren<Sizable>(), static_cast<Sizable*>(&inner)) << round;
    }
    Destroy(inner);
    // No frame has been stepped, so lookups must skip a destroyed component before its teardown.
    EXPECT_EQ(b.GetComponent<Big>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Sizable>(), nullptr);
}

}  // namespace
