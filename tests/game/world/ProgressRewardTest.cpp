// Progress rewards: the money reward pays exactly its amount per claim and shows the star effect at
// the star and the money effect at the reward icon, both from the UI effect pools.
#include "core/runtime/pools/PoolEnums.h"
#include "core/runtime/pools/PoolsContainer.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "game/loot/MoneyManager.h"
#include "game/world/MoneyProgressReward.h"
#include "platform/content/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

class ProgressRewardTest : public Testing::EngineTest {
protected:
    ProgressRewardTest() {
        Core::PoolsManager::ResetInstanceForTests();
        Platform::Prefs::DeleteAll();
        wallet = &Platform::SceneObject::Create("MoneyManager").AddComponent<Crushline::MoneyManager>();
        pools = &Platform::SceneObject::Create("PoolsManager").AddComponent<Core::PoolsManager>();
        pools->Init(nullptr, Platform::Resources::LoadAll<Core::Settings::PoolsContainer>("Core"));
        StepFrames(1);
    }
    ~ProgressRewardTest() override { Core::PoolsManager::ResetInstanceForTests(); }

    // The one handed-out clone of a pool, or null when there is not exactly one.
    Platform::SceneObject* OnlyActive(Core::PoolEnums::FX_UI key) {
        const auto& items = pools->GetPool(key).ActiveItems();
        if (items.Size() != 1) return nullptr;
        return items.Items().front().Get();
    }

    Crushline::MoneyManager* wallet = nullptr;
    Core::PoolsManager* pools = nullptr;
};

TEST_F(ProgressRewardTest, MoneyRewardPaysItsAmountAndPlaysBothEffectsInPlace) {
    Crushline::MoneyProgressReward reward;
    reward.Money = 15;
    int claimed = 0;
    (void)reward.OnClaimed.Subscribe([&] { ++claimed; });
    Core::PrefsContainer::SetMoney(7);

    reward.ClaimReward({1, 2, 0}, {3, 4, 0});
    EXPECT_EQ(Core::PrefsContainer::Money(), 22);
    EXPECT_EQ(claimed, 1);
    Platform::SceneObject* brush = OnlyActive(Core::PoolEnums::FX_UI::ProgressBarStarBrush);
    Platform::SceneObject* money = OnlyActive(Core::PoolEnums::FX_UI::MoneyProgrssClaimed);
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(brush->GetTransform().Position(), Platform::Vec3(1, 2, 0));
    EXPECT_EQ(money->GetTransform().Position(), Platform::Vec3(3, 4, 0));

    reward.ClaimReward({1, 2, 0}, {3, 4, 0});
    EXPECT_EQ(Core::PrefsContainer::Money(), 37);
    EXPECT_EQ(claimed, 2);
}

}  // namespace
