// Array and list helpers: index rules, the empty value on empty collections, shuffles, lookups.
#include "core/math/ArrayExtensions.h"
#include "core/math/EnumExtensions.h"
#include "core/math/ListExtensions.h"

#include "platform/loop/Random.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Core::ArrayExtensions;
using Core::ListExtensions;
using Platform::Vec3;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Exercises the array and list helpers, which change the caller's vector in place. Most checks
// compare whole contents, so both order and leftovers matter. Positions outside the array are
// either refused with an exception, as in Insert, or ignored, as in the removing calls. Random
// helpers are checked by the set of elements they leave or return, not by a particular order. The
// component lookups at the end need a running engine, because their inputs live on scene objects.
TEST(CollectionExtensionsTest, LengthChangingArrayOperations) {
    std::vector<int> a{1, 2, 3};
    ArrayExtensions::Add(a, 4);
    ArrayExtensions::AddRange(a, std::vector<int>{5, 6});
    EXPECT_THAT(a, ElementsAre(1, 2, 3, 4, 5, 6));
    // Source and target are the same vector here. Growing it can move the elements being read, so
    // the helper has to cope with that and append exactly the six old ones: 6 + 6 = 12.
    ArrayExtensions::AddRange(a, a);  // appended to itself
    EXPECT_EQ(a.size(), 12u);
    a = {1, 2, 3};
    ArrayExtensions::Insert(a, 0, 0);
    // After the insert at 0 the array holds four elements, so index 4 is its length. With five
    // elements afterwards, 5 would still be accepted and 6 is the first index to throw.
    ArrayExtensions::Insert(a, 4, 9);  // at the length: appended
    EXPECT_THAT(a, ElementsAre(0, 1, 2, 3, 9));
    EXPECT_THROW(ArrayExtensions::Insert(a, 6, 1), std::out_of_range);
    EXPECT_THROW(ArrayExtensions::Insert(a, -1, 1), std::out_of_range);
    a = {1, 2, 1};
    ArrayExtensions::Remove(a, 1);
    EXPECT_THAT(a, ElementsAre(2, 1)) << "only the first equal element";
    ArrayExtensions::Remove(a, 7);
    EXPECT_THAT(a, ElementsAre(2, 1));
    EXPECT_EQ(ArrayExtensions::LastIndex(a), 1);
    ArrayExtensions::Clear(a);
    // The last index is the length minus one as a signed number, so an empty array gives -1 and
    // not a huge unsigned value.
    EXPECT_EQ(ArrayExtensions::LastIndex(a), -1);
}

TEST(CollectionExtensionsTest, IndexesOutsideTheArrayChangeNothing) {
    struct Case {
        int index;
        std::vector<int> after;
        int taken;
    };
    // The last column is the value GetAndRemove returns. Outside the array that is 0, the empty
    // int, which a caller cannot tell from a stored 0.
    const Case cases[] = {
        {-1, {1, 2, 3}, 0},
        {3, {1, 2, 3}, 0},
        {0, {2, 3}, 1},
        {2, {1, 2}, 3},
    };
    for (const Case& c : cases) {
        // Each call gets a fresh array, so RemoveAt and GetAndRemove are compared against the same
        // expected remainder.
        std::vector<int> removed{1, 2, 3};
        ArrayExtensions::RemoveAt(removed, c.index);
        std::vector<int> taken{1, 2, 3};
        EXPECT_EQ(ArrayExtensions::GetAndRemove(taken, c.index), c.taken) << c.index;
        EXPECT_EQ(removed, c.after) << c.index;
        EXPECT_EQ(taken, c.after) << c.index;
    }
}

TEST(CollectionExtensionsTest, EmptyCollectionsYieldTheEmptyValue) {
    std::vector<Vec3> vectors;
    // The empty value depends on the element type: a zero vector here, a null pointer for the
    // pointer list below.
    EXPECT_EQ(ArrayExtensions::GetRandom(vectors), Vec3(0, 0, 0));
    EXPECT_EQ(ArrayExtensions::GetLast(vectors), Vec3(0, 0, 0));
    EXPECT_EQ(ArrayExtensions::GetRandomAndRemove(vectors), Vec3(0, 0, 0));
    EXPECT_EQ(ArrayExtensions::GetLastAndRemove(vectors), Vec3(0, 0, 0));
    EXPECT_EQ(ArrayExtensions::GetFirstAndRemove(vectors), Vec3(0, 0, 0));
    std::vector<std::string*> pointers;
    EXPECT_EQ(ListExtensions::GetRandom(pointers), nullptr);
    EXPECT_EQ(ListExtensions::GetLastAndRemove(pointers), nullptr);
    EXPECT_EQ(ListExtensions::GetRandomAndRemove(pointers), nullptr);
    EXPECT_TRUE(vectors.empty());
    EXPECT_TRUE(pointers.empty());
}

TEST(CollectionExtensionsTest, TakingFromTheEndsAndAtRandom) {
    std::vector<int> a{1, 2, 3, 4};
    EXPECT_EQ(ArrayExtensions::GetFirstAndRemove(a), 1);
    EXPECT_EQ(ArrayExtensions::GetLastAndRemove(a), 4);
    EXPECT_EQ(ArrayExtensions::GetLast(a), 3);
    EXPECT_THAT(a, ElementsAre(2, 3));
    // A fixed seed makes the draws repeatable. The expectation accepts them in any order and only
    // demands that each element comes out once.
    Platform::Random::Seed(1);
    std::vector<int> bag{1, 2, 3, 4, 5};
    std::vector<int> drawn;
    while (!bag.empty()) drawn.push_back(ListExtensions::GetRandomAndRemove(bag));
    EXPECT_THAT(drawn, UnorderedElementsAre(1, 2, 3, 4, 5));
}

TEST(CollectionExtensionsTest, ShuffleKeepsTheElementsAndLeavesTinyListsAlone) {
    std::vector<int> none;
    std::vector<int> one{7};
    // Shuffle works in place and also returns the list, so the result can be checked directly;
    // further down the return value is ignored.
    EXPECT_TRUE(ListExtensions::Shuffle(none).empty());
    EXPECT_THAT(ArrayExtensions::Shuffle(one), ElementsAre(7));
    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i) many[static_cast<size_t>(i)] = i;
    std::vector<int> shuffled = many;
    ArrayExtensions::Shuffle(shuffled);
    // A fair shuffle leaves 50 elements in order with a chance of 1 in 50!, so this does not fail
    // by luck. Sorting afterwards shows that nothing was lost or doubled.
    EXPECT_NE(shuffled, many) << "50 elements left in order: not shuffled";
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

TEST(CollectionExtensionsTest, ChangeOrAddOverwritesTheFirstEqualOrAppends) {
    struct Item {
        int Key;
        int Value;
        // Equality looks at Key alone, so ChangeOrAdd can find an item whose Value differs and
        // overwrite it.
        bool operator==(const Item& o) const { return Key == o.Key; }
    };
    std::vector<Item> items{{1, 10}, {2, 20}, {1, 30}};
    // Key 1 occurs at positions 0 and 2. Only position 0 changes, from 10 to 99, while position 2
    // keeps 30. Key 3 matches nothing and is appended as the fourth item.
    ListExtensions::ChangeOrAdd(items, Item{1, 99});
    ListExtensions::ChangeOrAdd(items, Item{3, 5});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Value, 99);
    EXPECT_EQ(items[2].Value, 30);
    EXPECT_EQ(items[3].Key, 3);
}

TEST(CollectionExtensionsTest, ForEachPassesElementsAndIndexesInOrder) {
    std::vector<std::string> a{"a", "b"};
    std::string seen;
    // The lambda's parameters choose the overload. The first pass adds "ab", the second adds each
    // element with its index, "a0b1".
    ArrayExtensions::ForEach(a, [&](std::string& s) { seen += s; });
    ArrayExtensions::ForEach(a, [&](std::string& s, int i) { seen += s + std::to_string(i); });
    EXPECT_EQ(seen, "aba0b1");
}

// The gap in the values is deliberate test data: Plum follows Pear as 6, so a count taken from the
// highest value plus one would give 7 instead of 3.
PLATFORM_ENUM(Fruit, Apple, Pear = 5, Plum)

TEST(CollectionExtensionsTest, EnumCountIsTheNumberOfDeclaredMembers) {
    EXPECT_EQ(Core::EnumExtensions::Count<Fruit>(), 3);
}

class Marker : public Platform::Component {};
class Other : public Platform::Component {};

class ComponentLookupTest : public Testing::EngineTest {};

TEST_F(ComponentLookupTest, GetComponentsFindsTheComponentOnEachObjectOrNull) {
    Platform::SceneObject& a = Platform::SceneObject::Create("a");
    Platform::SceneObject& b = Platform::SceneObject::Create("b");
    Marker& ma = a.AddComponent<Marker>();
    Other& oa = a.AddComponent<Other>();
    Other& ob = b.AddComponent<Other>();
    // The result keeps one slot per input, so positions still match: object a has a Marker, object
    // b has none, and a null input stays null.
    EXPECT_THAT(ArrayExtensions::GetComponents<Marker>(std::vector<Other*>{&oa, &ob, nullptr}),
                ElementsAre(&ma, nullptr, nullptr));
    // Scene objects work as input too, and the result follows the input order, b before a.
    EXPECT_THAT(ListExtensions::GetComponents<Other>(std::vector<Platform::SceneObject*>{&b, &a}),
                ElementsAre(&ob, &oa));
}

}  // namespace
