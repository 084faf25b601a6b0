// The camera shake: a kick moves and turns the main camera by an amount that grows with the
// square of the trauma, fades within a second, and leaves the camera exactly where it was.
#include "game/feedback/ScreenShake.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gtest/gtest.h>

namespace {

using Crushline::ScreenShake;

class ScreenShakeTest : public Testing::EngineTest {
protected:
    ScreenShakeTest() {
        Testing::ResetFrameworkStatics();
        Platform::SceneObject& rig = Platform::SceneObject::Create("Rig");
        Platform::SceneObject& o = Platform::SceneObject::Create("MainCamera", &rig.GetTransform());
        o.SetTag("MainCamera");
        o.AddComponent<Platform::Camera>();
        o.GetTransform().SetLocalPosition(Home);
        o.GetTransform().SetLocalRotation(Platform::Rotations::Euler(52, 0, 0));
        camera = &o.GetTransform();
        shake = &Platform::SceneObject::Create("ScreenShake").AddComponent<ScreenShake>();
    }
    ~ScreenShakeTest() override { Testing::ResetFrameworkStatics(); }

    /// The largest distance from home over `frames` frames.
    float Farthest(int frames) {
        float most = 0.f;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            most = std::max(most, Platform::Length(camera->LocalPosition() - Home));
        }
        return most;
    }

    const Platform::Vec3 Home{0, 23.6f, -15.5f};
    Platform::Transform* camera = nullptr;
    ScreenShake* shake = nullptr;
};

TEST_F(ScreenShakeTest, AKillNudgesABlastShakesAndBothFadeBackToExactlyWhereTheCameraWas) {
    StepFrames(1);
    ScreenShake::Kick(ScreenShake::KillKick);
    const float kill = Farthest(10);
    ScreenShake::Kick(ScreenShake::BlastKick);
    const float blast = Farthest(10);
    EXPECT_GT(kill, 0.f) << "a kill is felt";
    EXPECT_LT(kill, 0.05f) << "a single kill only nudges";
    EXPECT_GT(blast, 3 * kill);
    EXPECT_LE(blast, 0.3f * 1.5f) << "within taste";
    StepFrames(60);
    EXPECT_EQ(shake->Trauma(), 0.f);
    EXPECT_EQ(camera->LocalPosition(), Home) << "no drift once the shake is over";
    EXPECT_LT(Platform::Rotations::Angle(camera->LocalRotation(), Platform::Rotations::Euler(52, 0, 0)), 1e-3f);
}

TEST_F(ScreenShakeTest, TraumaAddsUpToOneAndAPoseSetMeanwhileIsKept) {
    for (int i = 0; i < 10; ++i) ScreenShake::Kick(ScreenShake::KillKick);
    EXPECT_EQ(shake->Trauma(), 1.f);
    StepFrames(3);
    // Something else poses the camera (an animated view): the shake does not take its old offset
    // off the new pose.
    const Platform::Vec3 posed{1, 20, -10};
    camera->SetLocalPosition(posed);
    StepFrames(1);
    EXPECT_NEAR(Platform::Length(camera->LocalPosition() - posed), Platform::Length(shake->AppliedOffset()), 1e-4f);
    StepFrames(90);
    EXPECT_EQ(camera->LocalPosition(), posed);
}

}  // namespace
