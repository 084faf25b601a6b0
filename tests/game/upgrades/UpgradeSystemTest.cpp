// Upgrade data and registry: saved levels read afresh, fresh install, maximum, damaged saved
// indices, missing values, sums over one type, the purchase step and its event, duplicate keys, and
// the six authored assets registered by the UI scene's upgrade screen.
#include "game/upgrades/PlayerUpgradeData.h"
#include "game/upgrades/UpgradeSystem.h"

#include "platform/content/AssetStore.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace Crushline;

// Checks how a saved index turns into levels, prices and values, first with small assets built in
// memory and at the end with the authored ones. An asset's reads go back to the index saved under
// its key, where -1 means nothing bought and the last index is the maximum. The registry finds
// assets by key and sums their values by type; its Upgrade step saves the next index and then
// raises an event. Saved values are shared through Prefs, so the fixture clears them before each
// test.
std::vector<UpgradeValueEntry> Values(float value, std::optional<float> breakResist = std::nullopt) {
    std::vector<UpgradeValueEntry> v{{UpgradeValueKey::UpgradeValue, value}};
    if (breakResist) v.push_back({UpgradeValueKey::BreakResist, *breakResist});
    return v;
}

// The caller owns the asset. The registry hands back this same object rather than a copy, so it
// must stay alive while the registry uses it.
std::unique_ptr<PlayerUpgradeData> MakeData(UpgradeKey key, UpgradeType type, std::vector<PlayerUpgradeValue> levels) {
    auto data = std::make_unique<PlayerUpgradeData>();
    data->UpgradeKey = key;
    data->UpgradeType = type;
    data->UpgradeValues = std::move(levels);
    return data;
}

class UpgradeSystemTest : public Testing::EngineTest {
protected:
    UpgradeSystemTest() {
        Platform::Prefs::DeleteAll();
        Registry = &Platform::SceneObject::Create("UpgradeSystem").AddComponent<UpgradeSystem>();
        Rings = MakeData(UpgradeKey::SpikeRings, UpgradeType::Damage,
                         {{25, Values(2, 0.3f)}, {60, Values(4, 0.6f)}, {140, Values(7, 1.0f)}});
        Spikes = MakeData(UpgradeKey::NumberOfSpikes, UpgradeType::Damage, {{40, Values(2, 0.2f)}, {90, Values(4)}});
    }
    UpgradeSystem* Registry;
    std::unique_ptr<PlayerUpgradeData> Rings, Spikes;
};

TEST_F(UpgradeSystemTest, FreshInstallReadsNothingBoughtAndPricesTheFirstLevel) {
    EXPECT_EQ(Rings->PrefsKey(), "Upgrade.SpikeRings");
    // -1 lies one below the first level, so current values read 0 while the price and the next
    // values come from level 0: 25, 2 and 0.3.
    EXPECT_EQ(Rings->UpgradedIndex(), -1);
    EXPECT_FALSE(Rings->IsMaxUpgraded());
    EXPECT_EQ(Rings->UpgradePrice(), 25);
    EXPECT_FLOAT_EQ(Rings->UpgradedValue(), 0);
    EXPECT_FLOAT_EQ(Rings->GetUpgradedValue(UpgradeValueKey::BreakResist), 0);
    EXPECT_FLOAT_EQ(Rings->NextUpgradedValue(), 2);
    EXPECT_FLOAT_EQ(Rings->GetNextUpgradeValue(UpgradeValueKey::BreakResist), 0.3f);
    Registry->AddData(Rings.get());
    // A registered asset with nothing bought adds 0. A type with no registered asset throws
    // instead, as the duplicate-key test shows.
    EXPECT_FLOAT_EQ(Registry->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::UpgradeValue), 0);
}

TEST_F(UpgradeSystemTest, MembersReadTheSavedIndexAfreshAndLevelValuesAreNotIncrements) {
    Platform::Prefs::SetInt("Upgrade.SpikeRings", 1);
    EXPECT_EQ(Rings->UpgradedIndex(), 1);
    // Level 1 gives its own 4, not 2 + 4 = 6. The price is that of the level after it, 140 at
    // index 2.
    EXPECT_FLOAT_EQ(Rings->UpgradedValue(), 4);
    EXPECT_EQ(Rings->UpgradePrice(), 140);
    Platform::Prefs::SetInt("Upgrade.SpikeRings", 0);
    EXPECT_FLOAT_EQ(Rings->UpgradedValue(), 2);
    EXPECT_FLOAT_EQ(Rings->NextUpgradedValue(), 4);
}

TEST_F(UpgradeSystemTest, AtTheMaximumPriceAndNextValueAreZeroAndUpgradeRaisesNothing) {
    Registry->AddData(Rings.get());
    int raised = 0;
    (void)Registry->OnPlayerUpgraded.Subscribe([&](UpgradeType, std::optional<UpgradeKey>) { ++raised; });
    Platform::Prefs::SetInt("Upgrade.SpikeRings", 2);
    EXPECT_TRUE(Rings->IsMaxUpgraded());
    EXPECT_EQ(Rings->UpgradePrice(), 0);
    EXPECT_FLOAT_EQ(Rings->NextUpgradedValue(), 0);
    EXPECT_FLOAT_EQ(Rings->UpgradedValue(), 7);
    Registry->Upgrade(*Rings);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Platform::Prefs::GetInt("Upgrade.SpikeRings", -9), 2);
}

TEST_F(UpgradeSystemTest, DamagedSavedIndexReadsAsTheNearestValidIndexWithOneWarning) {
    struct Case {
        int saved;
        int read;
        bool max;
        float value;
    };
    for (const Case& c : {Case{-7, -1, false, 0.f}, Case{3, 2, true, 7.f}, Case{1000, 2, true, 7.f}}) {
        SCOPED_TRACE(c.saved);
        // One asset serves all rounds, so the log is emptied to count this round's warning alone;
        // a new damaged value has to warn again.
        Log.Clear();
        Platform::Prefs::SetInt("Upgrade.SpikeRings", c.saved);
        // -7 is raised to -1, while 3 and 1000 are lowered to 2, the last of three levels. The
        // reads that follow use the same damaged value and must not add warnings.
        EXPECT_EQ(Rings->UpgradedIndex(), c.read);
        EXPECT_EQ(Rings->IsMaxUpgraded(), c.max);
        EXPECT_FLOAT_EQ(Rings->UpgradedValue(), c.value);
        EXPECT_EQ(Rings->UpgradePrice(), c.max ? 0 : 25);
        EXPECT_TRUE(Log.Contains(Platform::LogLevel::Warning, "Upgrade.SpikeRings"));
        EXPECT_EQ(Log.Count("Upgrade.SpikeRings"), 1) << "warned once, not per read";
    }
}

TEST_F(UpgradeSystemTest, AnAssetWithoutLevelsIsAtTheMaximumFromTheStart) {
    auto empty = MakeData(UpgradeKey::SpikeSize, UpgradeType::Damage, {});
    Registry->AddData(empty.get());
    int raised = 0;
    (void)Registry->OnPlayerUpgraded.Subscribe([&](UpgradeType, std::optional<UpgradeKey>) { ++raised; });
    EXPECT_EQ(empty->UpgradedIndex(), -1);
    // With no levels the last index is 0 - 1 = -1, the same as nothing bought, so the asset counts
    // as complete and Upgrade has no event to raise.
    EXPECT_TRUE(empty->IsMaxUpgraded());
    EXPECT_EQ(empty->UpgradePrice(), 0);
    EXPECT_FLOAT_EQ(empty->NextUpgradedValue(), 0);
    Registry->Upgrade(*empty);
    EXPECT_EQ(raised, 0);
}

TEST_F(UpgradeSystemTest, LevelsWithAbsentEmptyOrPartialValuesGiveZeroForTheMissingKey) {
    auto data = MakeData(UpgradeKey::CarSpeed, UpgradeType::Speed,
                         {{10, std::nullopt}, {20, std::vector<UpgradeValueEntry>{}}, {30, Values(0.3f)}});
    EXPECT_FALSE(data->UpgradeValues[0].IsHasValues());
    EXPECT_FALSE(data->UpgradeValues[1].IsHasValues());
    // Index 0 has no value list and index 1 an empty one; both must read 0 rather than fail. The
    // level at index 2 has a list that lacks just the break resist.
    for (int index : {0, 1}) {
        Platform::Prefs::SetInt("Upgrade.CarSpeed", index);
        EXPECT_FLOAT_EQ(data->UpgradedValue(), 0) << index;
    }
    Platform::Prefs::SetInt("Upgrade.CarSpeed", 2);
    EXPECT_FLOAT_EQ(data->UpgradedValue(), 0.3f);
    EXPECT_FLOAT_EQ(data->GetUpgradedValue(UpgradeValueKey::BreakResist), 0);
}

TEST_F(UpgradeSystemTest, TheTypeSumAddsEveryRegisteredAssetOfThatTypeOnly) {
    auto speed = MakeData(UpgradeKey::CarSpeed, UpgradeType::Speed, {{30, Values(0.1f)}});
    Registry->AddData(Rings.get());
    Registry->AddData(Spikes.get());
    Registry->AddData(speed.get());
    Platform::Prefs::SetInt("Upgrade.SpikeRings", 1);
    Platform::Prefs::SetInt("Upgrade.NumberOfSpikes", 0);
    Platform::Prefs::SetInt("Upgrade.CarSpeed", 0);
    // Rings at index 1 give 4 and 0.6, Spikes at index 0 give 2 and 0.2, so the sums are 6 and
    // 0.8. The 0.1 of the speed asset stays out because of its type.
    EXPECT_FLOAT_EQ(Registry->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::UpgradeValue), 6);
    EXPECT_FLOAT_EQ(Registry->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::BreakResist), 0.8f);
    EXPECT_FLOAT_EQ(Registry->GetUpgradedValue(UpgradeType::Speed, UpgradeValueKey::UpgradeValue), 0.1f);
    EXPECT_EQ(&Registry->GetData(UpgradeKey::NumberOfSpikes), Spikes.get());
}

TEST_F(UpgradeSystemTest, UpgradeSavesTheNextIndexBeforeItsHandlersRun) {
    Registry->AddData(Rings.get());
    std::vector<std::pair<UpgradeType, std::optional<UpgradeKey>>> events;
    std::vector<int> seen;
    (void)Registry->OnPlayerUpgraded.Subscribe([&](UpgradeType type, std::optional<UpgradeKey> key) {
        events.emplace_back(type, key);
        // Read from inside the handler: 0 and then 1 show that the new index was already saved, so
        // a listener can recompute from the registry at once.
        seen.push_back(Registry->GetData(UpgradeKey::SpikeRings).UpgradedIndex());
    });
    Registry->Upgrade(*Rings);
    Registry->Upgrade(*Rings);
    EXPECT_EQ(Platform::Prefs::GetInt("Upgrade.SpikeRings", -9), 1);
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, UpgradeType::Damage);
    EXPECT_EQ(events[0].second, UpgradeKey::SpikeRings);
}

TEST_F(UpgradeSystemTest, DuplicateKeysAndMissingLookupsAreErrorsThatNameTheKey) {
    Registry->AddData(Rings.get());
    auto other = MakeData(UpgradeKey::SpikeRings, UpgradeType::Speed, {});
    // Two forms of duplicate: the same asset again, and another asset with the same key but a
    // different type. The key alone decides.
    for (PlayerUpgradeData* again : {Rings.get(), other.get()}) {
        try {
            Registry->AddData(again);
            ADD_FAILURE() << "a second SpikeRings was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("SpikeRings"));
        }
    }
    // The rejected asset has type Speed. Had AddData filed it by type before checking the key,
    // this sum would return a value instead of throwing.
    EXPECT_THROW((void)Registry->GetUpgradedValue(UpgradeType::Speed, UpgradeValueKey::UpgradeValue), std::out_of_range)
        << "the rejected asset left no trace under its type";
    EXPECT_THROW((void)Registry->GetData(UpgradeKey::Capacity), std::out_of_range);
}

TEST_F(UpgradeSystemTest, ASecondRegistryRemovesItselfAndTheFirstStays) {
    Platform::SceneObject& second = Platform::SceneObject::Create("UpgradeSystem2");
    // This handle reads null once the object is destroyed, which the plain reference cannot show.
    // No frame is stepped, so the removal must be visible as soon as the component is added.
    Platform::Ref<Platform::SceneObject> ref(&second);
    second.AddComponent<UpgradeSystem>();
    EXPECT_EQ(UpgradeSystem::Instance(), Registry);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(UpgradeSystemTest, AuthoredAssetsCarryTheTunedValues) {
    struct Case {
        const char* path;
        UpgradeKey key;
        UpgradeType type;
        size_t levels;
        int firstPrice;
        float lastValue;
        float lastBreakResist;
    };
    const Case cases[] = {
        {"settings/Upgrades/SpikeRings.json", UpgradeKey::SpikeRings, UpgradeType::Damage, 4, 25, 10, 1.4f},
        {"settings/Upgrades/NumberOfSpikes.json", UpgradeKey::NumberOfSpikes, UpgradeType::Damage, 4, 40, 9, 1.0f},
        {"settings/Upgrades/SpikeSize.json", UpgradeKey::SpikeSize, UpgradeType::Damage, 4, 50, 15, 0.7f},
        {"settings/Upgrades/RotationSpeed.json", UpgradeKey::RotationSpeed, UpgradeType::Damage, 4, 30, 5, 0},
        {"settings/Upgrades/CarSpeed.json", UpgradeKey::CarSpeed, UpgradeType::Speed, 5, 30, 0.6f, 0},
        {"settings/Upgrades/Capacity.json", UpgradeKey::Capacity, UpgradeType::Capacity, 6, 20, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* data = dynamic_cast<PlayerUpgradeData*>(&Platform::AssetStore::Instance().Load(c.path));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->UpgradeKey, c.key);
        EXPECT_EQ(data->UpgradeType, c.type);
        ASSERT_EQ(data->UpgradeValues.size(), c.levels);
        EXPECT_EQ(data->UpgradePrice(), c.firstPrice);
        // Must come after the price check, which needs nothing bought. Saving the last index, 3
        // for four levels, makes the last values current and keeps them so for the sums after the
        // loop.
        Platform::Prefs::SetInt(data->PrefsKey(), int(c.levels) - 1);
        EXPECT_FLOAT_EQ(data->UpgradedValue(), c.lastValue);
        EXPECT_FLOAT_EQ(data->GetUpgradedValue(UpgradeValueKey::BreakResist), c.lastBreakResist);
        Registry->AddData(data);
    }
    // Everything bought: break resist 3.1 (full damage on every zombie), damage 39 on top of the start 10.
    EXPECT_NEAR(Registry->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::BreakResist), 3.1f, 1e-5);
    // 10 + 9 + 15 + 5; car speed and capacity have types of their own and add nothing here.
    EXPECT_FLOAT_EQ(Registry->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::UpgradeValue), 39);
}

}  // namespace
