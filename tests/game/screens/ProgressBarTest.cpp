// The level progress bar: the value event raised with the target before the fill animates, stars
// opening at their thresholds once per assignment and in star order, one subscription per star
// across re-assignments and re-bound bars, and a reward list too short for the stars.
#include "game/screens/ProgressBar.h"
#include "game/screens/StarProgressBar.h"
#include "tests/game/support/ProgressFixture.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <span>

namespace {

using ::testing::ElementsAre;
using Testing::MakeProgressBar;
using Testing::RecordingRewards;

using Rewards = std::span<const Platform::Ref<Crushline::ProgressReward>>;

class ProgressBarTest : public Testing::EngineTest {};

TEST_F(ProgressBarTest, SetFillRaisesTheTargetBeforeTheFillAnimates) {
    Crushline::ProgressBar& bar = MakeProgressBar({});
    Platform::Image& fill = *bar.Fill();
    bar.SetFill(0.f, true);
    std::vector<std::pair<float, float>> seen;  // (event value, fill shown at that moment)
    bar.OnUpdateValue.Subscribe([&](float v) { seen.emplace_back(v, fill.FillAmount()); });

    bar.SetFill(0.5f, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].first, 0.5f);
    EXPECT_FLOAT_EQ(seen[0].second, 0.f);
    StepFrames(9);  // 0.15 s: half way
    EXPECT_GT(fill.FillAmount(), 0.05f);
    EXPECT_LT(fill.FillAmount(), 0.45f);
    StepFrames(12);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.5f);

    bar.SetFill(0.2f, false);
    bar.SetFill(0.8f, true);  // kills the running animation, shows the value at once, still raises
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.8f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.8f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ProgressBarTest, StarsOpenAtTheirThresholdOnceAndStayOpen) {
    Crushline::ProgressBar& bar = MakeProgressBar({0.3f, 0.6f, 1.f});
    RecordingRewards rewards(3);
    bar.SetRewards(Rewards(rewards.refs));

    bar.SetFill(0.3f, true);  // exactly the first threshold
    EXPECT_THAT(rewards.claims, ElementsAre("r0"));
    EXPECT_TRUE(bar.Stars()[0]->IsUnlocked());
    EXPECT_FALSE(bar.Stars()[0]->IsSubscribed());

    bar.SetFill(0.1f, true);  // lowering does not close it
    bar.SetFill(0.3f, true);  // nor claim it again
    EXPECT_TRUE(bar.Stars()[0]->IsUnlocked());
    EXPECT_THAT(rewards.claims, ElementsAre("r0"));

    bar.SetFill(1.f, false);  // both remaining stars, in star order, before SetFill returns
    EXPECT_THAT(rewards.claims, ElementsAre("r0", "r1", "r2"));
    // The lit star fades in and the reward icon out.
    StepFrames(30);
    auto& star = *bar.Stars()[2];
    EXPECT_TRUE(star.GetObject().GetTransform().Children()[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(star.GetObject().GetTransform().Children()[1]->GetObject().ActiveSelf());
}

TEST_F(ProgressBarTest, FillFromZeroToOneClaimsEveryRewardOnceInStarOrder) {
    Crushline::ProgressBar& bar = MakeProgressBar({0.6f, 0.3f, 1.f});  // order of stars, not thresholds
    RecordingRewards rewards(3);
    bar.SetRewards(Rewards(rewards.refs));
    bar.SetFill(1.f, true);
    bar.SetFill(1.f, true);
    EXPECT_THAT(rewards.claims, ElementsAre("r0", "r1", "r2"));
}

TEST_F(ProgressBarTest, ReassignedStarsKeepOneSubscriptionAndReopen) {
    Crushline::ProgressBar& bar = MakeProgressBar({0.5f, 0.9f});
    RecordingRewards first(2), second(2);
    bar.SetRewards(Rewards(first.refs));
    bar.SetFill(0.5f, true);
    bar.SetRewards(Rewards(second.refs));  // star 0 opened and resubscribes; star 1 was still waiting
    bar.SetRewards(Rewards(second.refs));
    EXPECT_FALSE(bar.Stars()[0]->IsUnlocked());
    bar.SetFill(1.f, true);
    EXPECT_THAT(first.claims, ElementsAre("r0"));
    // Stars react in the order of their subscriptions: star 1 kept its old one, star 0 came back after.
    EXPECT_THAT(second.claims, ElementsAre("r1", "r0"));
}

TEST_F(ProgressBarTest, AStarReboundToAnotherBarLeavesTheOldOne) {
    Crushline::ProgressBar& a = MakeProgressBar({0.5f});
    Crushline::ProgressBar& b = MakeProgressBar({});
    RecordingRewards rewards(1);
    a.SetRewards(Rewards(rewards.refs));
    Crushline::StarProgressBar& star = *a.Stars()[0];
    star.Init(&b);
    star.SetReward(rewards.refs[0]);
    a.SetFill(1.f, true);
    EXPECT_TRUE(rewards.claims.empty());
    b.SetFill(1.f, true);
    b.SetFill(1.f, true);
    EXPECT_THAT(rewards.claims, ElementsAre("r0"));
}

TEST_F(ProgressBarTest, TooFewRewardsForTheStarsIsRefused) {
    Crushline::ProgressBar& bar = MakeProgressBar({0.3f, 0.6f});
    RecordingRewards rewards(1);
    EXPECT_THROW(bar.SetRewards(Rewards(rewards.refs)), std::runtime_error);
}

}  // namespace
