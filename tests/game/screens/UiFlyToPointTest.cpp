// The HUD's reward effects from the real pools: taken at a screen point, the pieces start on a ring
// around it, close in on it frame by frame, and the effect goes back to its pool once the last one
// has arrived.
#include "core/runtime/pools/PoolsContainer.h"
#include "core/runtime/pools/PoolsManager.h"
#include "game/screens/UiFlyToPoint.h"
#include "platform/content/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Core::PoolEnums;

class UiFlyToPointTest : public Testing::EngineTest {
protected:
    UiFlyToPointTest() {
        Core::PoolsManager::ResetInstanceForTests();
        pools = &Platform::SceneObject::Create("PoolsManager").AddComponent<Core::PoolsManager>();
        pools->Init(nullptr, Platform::Resources::LoadAll<Core::Settings::PoolsContainer>("Core"));
    }
    ~UiFlyToPointTest() override { Core::PoolsManager::ResetInstanceForTests(); }

    /// The largest distance of a visible piece from the target now (0 when none is visible).
    static float Spread(const Crushline::UiFlyToPoint& effect) {
        float most = 0.f;
        for (Platform::UiRect* piece : effect.GetObject().GetComponentsInChildren<Platform::UiRect>())
            if (piece != effect.GetComponent<Platform::UiRect>())
                most = std::max(most, Platform::Length(piece->ScreenPosition() - effect.Target()));
        return most;
    }

    Core::PoolsManager* pools = nullptr;
};

TEST_F(UiFlyToPointTest, StarAndMoneyEffectsFlyIntoTheirScreenPointAndReturnToThePool) {
    for (PoolEnums::FX_UI key : {PoolEnums::FX_UI::ProgressBarStarBrush, PoolEnums::FX_UI::MoneyProgrssClaimed}) {
        Core::Pool& pool = pools->GetPool(key);
        auto* effect = pool.Get<Crushline::UiFlyToPoint>(
            std::function<void(Crushline::UiFlyToPoint*)>([](Crushline::UiFlyToPoint* e) {
                e->GetTransform().SetPosition({150, 820, 0});
            }));
        ASSERT_NE(effect, nullptr) << "the template carries the flying effect";
        StepFrames(2);
        ASSERT_TRUE(effect->IsFlying());
        EXPECT_EQ(effect->Target(), Platform::Vec2(150, 820));
        const float early = Spread(*effect);
        EXPECT_GT(early, 40.f) << "the pieces start around the point, not on it";
        float last = std::numeric_limits<float>::max();
        bool closing = false;
        for (int frame = 0; frame < 12; ++frame) {
            StepFrames(1);
            const float now = Spread(*effect);
            closing = closing || now < last;
            last = now;
        }
        EXPECT_TRUE(closing);
        EXPECT_TRUE(StepUntil([&] { return !effect->GetObject().ActiveSelf(); }, 120)) << "back in its pool";
        EXPECT_EQ(pool.ActiveItems().Size(), 0u);
    }
}

}  // namespace
