// Random helpers: ControlledRandom passes, range rules of Randomize, reflected ranges.
#include "core/runtime/timers/ControlledRandom.h"
#include "core/runtime/timers/MinMax.h"
#include "core/runtime/timers/MinMaxInt.h"
#include "core/runtime/timers/RandomizeExtensions.h"

#include "platform/loop/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Core::ControlledRandom;
using Core::MinMax;
using Core::MinMaxInt;
using Core::RandomizeExtensions;
using ::testing::UnorderedElementsAre;

// Draws are grouped in threes because the list has three elements: each group must be a
// permutation of the list, so a repeat inside a pass or a pass that ends one draw early fails. The
// order within a pass is left open.
TEST(ControlledRandomTest, EveryElementOncePerPassThenTheFullListAgain) {
    Platform::Random::Seed(7);
    ControlledRandom<std::string> random({"x", "y", "z"});
    for (int pass = 0; pass < 20; ++pass) {
        std::vector<std::string> picks;
        for (int i = 0; i < 3; ++i) picks.push_back(random.GetRandom());
        EXPECT_THAT(picks, UnorderedElementsAre("x", "y", "z")) << "pass " << pass;
    }
}

TEST(ControlledRandomTest, FirstPickOfAPassMayRepeatTheLastOfThePrevious) {
    Platform::Random::Seed(11);
    ControlledRandom<int> random({1, 2});
    bool repeated = false;
    int last = random.GetRandom();
    last = random.GetRandom();
    // The two draws above use up the first pass, so every round of this loop is exactly one pass
    // of two. If one pass gives 1, 2 and the next 2, 1, then last is 2 and first is 2, and the
    // loop ends.
    for (int pass = 0; pass < 50 && !repeated; ++pass) {
        int first = random.GetRandom();
        repeated = first == last;
        last = random.GetRandom();
    }
    EXPECT_TRUE(repeated) << "each pass draws from the whole list";
}

TEST(ControlledRandomTest, EmptyAndCopiedListsYieldTheEmptyValueOrStayUnchanged) {
    // A pointer element type makes the empty value visible as nullptr. The second call shows that
    // drawing from an empty list can be repeated.
    ControlledRandom<int*> empty({});
    EXPECT_EQ(empty.GetRandom(), nullptr);
    EXPECT_EQ(empty.GetRandom(), nullptr);
    std::vector<int> source{5};
    ControlledRandom<int> one(source);
    // Clearing the caller's vector after construction proves that the helper works on its own
    // copy. With one element every draw is a full pass, so 5 comes back again.
    source.clear();
    EXPECT_EQ(one.GetRandom(), 5);
    EXPECT_EQ(one.GetRandom(), 5);
}

TEST(RandomizeTest, IntegerRangesExcludeTheUpperEndFloatRangesIncludeBoth) {
    Platform::Random::Seed(3);
    std::set<int> ints;
    for (int i = 0; i < 500; ++i) ints.insert(RandomizeExtensions::Randomize(0, 2));
    // Comparing whole sets checks two things at once: 2 is not drawn, and both 0 and 1 turn up
    // within the 500 draws.
    EXPECT_EQ(ints, (std::set<int>{0, 1}));
    EXPECT_EQ(RandomizeExtensions::Randomize(3, 3), 3) << "the engine's empty range yields min";
    for (int i = 0; i < 500; ++i) {
        float f = RandomizeExtensions::Randomize(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_EQ(RandomizeExtensions::Randomize(2.5f, 2.5f), 2.5f);
}

TEST(RandomizeTest, PairsAndRangesDrawLikeTheirTwoNumbers) {
    struct IntCase {
        int value;
        int min, max;
    };
    Platform::Random::Seed(5);
    for (int i = 0; i < 200; ++i) {
        // Built anew in each round so that it holds fresh draws. The limits in a case are
        // inclusive, while the upper end of an integer range is not: (4, 7) may give 4, 5 or 6,
        // and (-3, -1) may give -3 or -2.
        const IntCase cases[] = {
            {RandomizeExtensions::Randomize(Platform::Vec2Int(4, 7)), 4, 6},
            {RandomizeExtensions::Randomize(MinMaxInt(-3, -1)), -3, -2},
        };
        for (const IntCase& c : cases) {
            EXPECT_GE(c.value, c.min);
            EXPECT_LE(c.value, c.max);
        }
        float a = RandomizeExtensions::Randomize(Platform::Vec2(1.f, 2.f));
        float b = RandomizeExtensions::Randomize(MinMax(0.5f, 0.75f));
        EXPECT_TRUE(a >= 1.f && a <= 2.f) << a;
        EXPECT_TRUE(b >= 0.5f && b <= 0.75f) << b;
    }
}

TEST(RandomizeTest, RangesAreReflectedForSettingsAssets) {
    const Platform::TypeInfo& minMax = Platform::TypeRegistry::Of<MinMax>();
    // The registered name carries the namespace, so looking up a bare "MinMaxInt" is not what this
    // covers.
    const Platform::TypeInfo* byName = Platform::TypeRegistry::Find("Core::MinMaxInt");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(minMax.Name(), "Core::MinMax");
    EXPECT_EQ(minMax.Category(), Platform::TypeCategory::Struct);
}

}  // namespace
