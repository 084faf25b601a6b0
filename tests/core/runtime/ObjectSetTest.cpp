// The pools' object set against a plain reference set: adds, removes and membership over many
// random changes, with handles that collide in the table and removals that shift probe chains.
#include "core/runtime/pools/ObjectSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace {

using Platform::Handle;

TEST(ObjectSet, MatchesAReferenceSetThroughRandomAddsAndRemoves) {
    std::mt19937 random(7);
    Core::ObjectSet set;
    std::set<std::pair<uint32_t, uint32_t>> reference;
    for (int step = 0; step < 20000; ++step) {
        // Few distinct handles, so the same ones come back and chains form and break.
        const Handle h{uint32_t(random() % 97), uint32_t(1 + random() % 3)};
        const bool add = random() % 3 != 0;
        const bool changed = add ? set.Add(h) : set.Remove(h);
        const bool expected =
            add ? reference.insert({h.Index, h.Generation}).second : reference.erase({h.Index, h.Generation}) == 1;
        ASSERT_EQ(changed, expected) << "step " << step;
        ASSERT_EQ(set.Size(), reference.size()) << "step " << step;
        if (step % 500 == 0) {
            for (uint32_t i = 0; i < 97; ++i)
                for (uint32_t g = 1; g <= 3; ++g)
                    ASSERT_EQ(set.Contains({i, g}), reference.count({i, g}) == 1) << i << "/" << g;
            std::set<std::pair<uint32_t, uint32_t>> listed;
            for (const auto& item : set.Items()) listed.insert({item.GetHandle().Index, item.GetHandle().Generation});
            ASSERT_EQ(listed, reference) << "step " << step;
        }
    }
    EXPECT_FALSE(set.Add(Handle{}));
    EXPECT_FALSE(set.Contains(Handle{}));
}

}  // namespace
