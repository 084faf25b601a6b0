// The wallet: the saved balance is the only copy, every change raises the new balance once, a
// negative amount spends below zero, a huge one saturates instead of wrapping, one instance lives.
#include "game/loot/MoneyManager.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using Crushline::MoneyManager;

class MoneyManagerTest : public Testing::EngineTest {
protected:
    MoneyManagerTest() {
        Platform::Prefs::DeleteAll();
        Wallet = &Platform::SceneObject::Create("MoneyManager").AddComponent<MoneyManager>();
        (void)Wallet->OnMoneyChanged.Subscribe([this](int money) { Raised.push_back(money); });
    }
    MoneyManager* Wallet;
    std::vector<int> Raised;
};

TEST_F(MoneyManagerTest, AddMoneyChangesTheSavedBalanceAndRaisesTheNewOneOnce) {
    Core::PrefsContainer::SetMoney(30);
    Wallet->AddMoney(25);
    Wallet->AddMoney(-50);
    Wallet->AddMoney(-50);
    EXPECT_EQ(Platform::Prefs::GetInt("Money", 0), -45) << "no lower bound: spenders check first";
    EXPECT_THAT(Raised, ::testing::ElementsAre(55, 5, -45));
}

TEST_F(MoneyManagerTest, TheBalanceIsReadFromTheSaveNotACopy) {
    Wallet->AddMoney(10);
    Core::PrefsContainer::SetMoney(100);  // changed behind the wallet's back (a reload, a cheat)
    Wallet->AddMoney(1);
    EXPECT_EQ(Core::PrefsContainer::Money(), 101);
}

TEST_F(MoneyManagerTest, AHugeAmountSaturatesInsteadOfWrappingNegative) {
    Core::PrefsContainer::SetMoney(INT_MAX - 5);
    Wallet->AddMoney(10000);
    EXPECT_EQ(Core::PrefsContainer::Money(), INT_MAX);
}

TEST_F(MoneyManagerTest, ASecondWalletRemovesItself) {
    Platform::SceneObject& second = Platform::SceneObject::Create("MoneyManager2");
    Platform::Ref<Platform::SceneObject> ref(&second);
    second.AddComponent<MoneyManager>();
    EXPECT_EQ(MoneyManager::Instance(), Wallet);
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
