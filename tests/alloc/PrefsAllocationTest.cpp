// The saved values: a key written for the first time during play (the first purchase of an
// upgrade) takes no memory, and the room kept for such keys never shows in what is saved.
#include "tests/alloc/AllocationCounter.h"

#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(PrefsAllocationTest, KeysFirstWrittenInPlayTakeNoMemoryAndOnlyTheyAreSaved) {
    Platform::PrefsStore store;
    store.SetInt("Level", 1);
    constexpr std::string_view Keys[] = {"Upgrade.Capacity",      "Upgrade.CarSpeed",   "Upgrade.NumberOfSpikes",
                                         "Upgrade.RotationSpeed", "Upgrade.SpikeRings", "Upgrade.SpikeSize",
                                         "IsTutorialSell",        "IsTutorialUpgrade"};
    {
        Testing::AllocationScope scope;
        int value = 0;
        for (std::string_view key : Keys) store.SetInt(key, ++value);
        store.SetFloat("Volume.Music", 0.5f);
        EXPECT_EQ(scope.Count(), 0u);
    }
    std::vector<std::string> saved;
    for (const auto& [key, value] : store.Values()) saved.push_back(key);
    EXPECT_EQ(saved, (std::vector<std::string>{"IsTutorialSell", "IsTutorialUpgrade", "Level", "Upgrade.Capacity",
                                               "Upgrade.CarSpeed", "Upgrade.NumberOfSpikes", "Upgrade.RotationSpeed",
                                               "Upgrade.SpikeRings", "Upgrade.SpikeSize", "Volume.Music"}));
    EXPECT_EQ(store.GetInt("Upgrade.CarSpeed", -1), 2);
    EXPECT_EQ(store.GetInt("IsTutorialUpgrade", -1), 8);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume.Music", 0.f), 0.5f);
    // A key longer than the kept room is still stored, with memory of its own.
    const std::string longKey(200, 'k');
    store.SetInt(longKey, 7);
    EXPECT_EQ(store.GetInt(longKey, 0), 7);
}

}  // namespace
