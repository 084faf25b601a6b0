// Wheel sets, shaker and exhaust: the track frame cycle (rate, wrap, speed ignored), the scrolling
// tread's single wrap per step, turning wheels, trails found and cleared, the shaker's fades and
// rocking, and the smoke's colours by load.
#include "game/vehicle/ExhaustSmoke.h"
#include "game/vehicle/Shaker.h"
#include "game/vehicle/SimpleWheels.h"
#include "game/vehicle/TrackWheels.h"
#include "game/vehicle/TrackWheelsMaterials.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;
using namespace Crushline;

/// Calls Rotate from inside physics steps, as the car does, for the given number of steps.
class Driver : public Component {
public:
    // The driver does not own the wheel set. A test that destroys the set must stop or destroy its
    // driver before the next physics step, or Rotate would be called through a dangling pointer.
    IWheels* Wheels = nullptr;
    float Speed = 0.f;
    bool Driving = true;
    // Clearing Driving stops the Rotate calls while the component keeps stepping, so a test can
    // watch a wheel set that is left alone without taking the driver down.
    void OnPhysicsStep() override {
        if (Driving && Wheels) Wheels->Rotate(Speed);
    }
};

class WheelsTest : public Testing::EngineTest {
protected:
    /// A track set of two tracks with three frames each, all frames shown at first.
    TrackWheels& MakeTracks(float changesPerSecond) {
        SceneObject& set = SceneObject::Create("Tracks");
        auto& tracks = set.AddComponent<TrackWheels>();
        // The frames are recorded track by track, so frames[0] to frames[2] belong to the first
        // track and frames[3] to frames[5] to the second.
        std::vector<TrackWheelModelsData> datas(2);
        for (auto& d : datas)
            for (int i = 0; i < 3; ++i) {
                SceneObject& frame = SceneObject::Create("Frame", &set.GetTransform());
                frames.push_back(&frame);
                d.Models.emplace_back(frame);
            }
        SetTrackData(tracks, std::move(datas), changesPerSecond);
        return tracks;
    }
    // Fills the private fields through the type registry. Access hands back an untyped pointer, so
    // the field name must be a registered one and the cast must match the declared type exactly;
    // the compiler checks neither.
    static void SetTrackData(TrackWheels& tracks, std::vector<TrackWheelModelsData> datas, float rate) {
        const TypeInfo& type = TypeRegistry::Of<TrackWheels>();
        *static_cast<std::vector<TrackWheelModelsData>*>(type.FindField("_modelsDatas")->Access(&tracks)) = datas;
        *static_cast<float*>(type.FindField("_changeModelsMultiplier")->Access(&tracks)) = rate;
    }
    // The driver sits on an object of its own, not under the wheel set, so destroying the set does
    // not remove it.
    Driver& Drive(IWheels& wheels, float speed) {
        auto& d = SceneObject::Create("Driver").AddComponent<Driver>();
        d.Wheels = &wheels;
        d.Speed = speed;
        return d;
    }
    std::vector<SceneObject*> frames;
};

TEST_F(WheelsTest, TrackFramesChangeAtTheirRateWhateverTheSpeedAndNotWhileStill) {
    // The fixed step equals the frame length passed to StepFrames below, so one frame stands for
    // one physics step and one Rotate call.
    Time::SetFixedDeltaTime(0.02f);
    // The two speeds differ 5000 times, yet both passes expect the same index: the speed must not
    // enter the frame rate.
    for (float speed : {0.01f, 50.f}) {
        // Each pass builds a new set, so the old pointers have to go; otherwise frames[0] would
        // still mean a frame of the destroyed one.
        frames.clear();
        TrackWheels& tracks = MakeTracks(2.f);  // a change every half second
        tracks.Init();
        // MakeTracks leaves all the frames active, so it is Init that hides all but the first.
        ASSERT_TRUE(frames[0]->ActiveSelf() && !frames[1]->ActiveSelf() && !frames[2]->ActiveSelf());
        Driver& driver = Drive(tracks, speed);
        // Each step adds 0.02 × 2 = 0.04 to the timer, so 30 steps end well short of a second
        // change, which is due only after about 1 s.
        StepFrames(30, 0.02f);  // 0.6 s: the timer passed 1 once, at 0.52 s
        EXPECT_EQ(tracks.ModelsDatas()[0].Index, 1) << "speed " << speed;
        EXPECT_EQ(tracks.ModelsDatas()[1].Index, 1);
        EXPECT_FALSE(frames[0]->ActiveSelf());
        EXPECT_TRUE(frames[1]->ActiveSelf());
        driver.Driving = false;
        // These 1.2 s would hold two more changes, taking the index from 1 through 2 to 0. A set
        // that kept running could therefore not wrap back to 1 and pass unnoticed.
        StepFrames(60, 0.02f);
        EXPECT_EQ(tracks.ModelsDatas()[0].Index, 1) << "no Rotate, no change";
        Destroy(tracks.GetObject());
        Destroy(driver.GetObject());
        StepFrames(1);
    }
}

TEST_F(WheelsTest, NextModelOnTheLastFrameWrapsToTheFirst) {
    TrackWheels& tracks = MakeTracks(1.f);
    // This is a copy, so setting its index leaves the set's own data alone, while its models are
    // still the same scene objects that the checks below look at.
    TrackWheelModelsData data = tracks.ModelsDatas()[0];
    data.Index = 2;
    // Reset keeps the index: had it gone back to 0, NextModel would give 1 and not the wrapped 0.
    data.Reset();
    data.NextModel();
    EXPECT_EQ(data.Index, 0);
    EXPECT_TRUE(frames[0]->ActiveSelf());
    EXPECT_FALSE(frames[2]->ActiveSelf());
}

TEST_F(WheelsTest, ScrollingTreadTakesOffOneWholeTurnPerStepAndWritesBothSlots) {
    Time::SetFixedDeltaTime(0.02f);
    SceneObject& set = SceneObject::Create("Scroll");
    auto& tread = set.AddComponent<TrackWheelsMaterials>();
    SceneObject& track = SceneObject::Create("Track", &set.GetTransform());
    track.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
    auto& renderer = track.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(Material::Create("Tread"));
    const TypeInfo& type = TypeRegistry::Of<TrackWheelsMaterials>();
    *static_cast<std::vector<Ref<MeshRenderer>>*>(type.FindField("_renderers")->Access(&tread)) = {renderer};

    Driver& driver = Drive(tread, 125.f);  // 0.02 × 125 = 2.5 per step
    // Exactly one step, since a second one would add another 2.5 and take off another 1, giving 3.
    StepFrames(1, 0.02f);
    driver.Driving = false;
    EXPECT_NEAR(tread.OffsetValue(), 1.5f, 1e-4f) << "one 1 taken off, the value stays above 1 until the next step";
    EXPECT_NEAR(renderer.DrawnMaterial(0)->GetTextureOffset("_MainTex").y, 1.5f, 1e-4f);
    EXPECT_NEAR(renderer.DrawnMaterial(0)->GetTextureOffset("_BumpMap").y, 1.5f, 1e-4f);
    EXPECT_EQ(renderer.SharedMaterial()->GetTextureOffset("_MainTex"), Vec2(0, 0))
        << "the shared material is left alone";
}

TEST_F(WheelsTest, SimpleWheelsTurnBySpeedRadiansAboutTheirAxisAndClearTheirTrails) {
    SceneObject& set = SceneObject::Create("Wheels");
    auto& wheels = set.AddComponent<SimpleWheels>();
    SceneObject& wheel = SceneObject::Create("Wheel", &set.GetTransform());
    // The starting turn makes the multiplication order matter: a roll about the wheel's own X axis
    // differs here from one about the parent's.
    wheel.GetTransform().SetLocalEulerAngles({0, 90, 0});
    const TypeInfo& type = TypeRegistry::Of<SimpleWheels>();
    *static_cast<std::vector<Ref<SceneObject>>*>(type.FindField("_wheels")->Access(&wheels)) = {wheel};
    SceneObject& trailObject = SceneObject::Create("Trail", &set.GetTransform());
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    wheels.SetSelection(false);  // found while hidden: Init runs before the set is shown

    wheels.Init();
    // Called directly, with no physics step: the argument is the whole turn in radians, about 28.6
    // degrees, with no time factor.
    wheels.Rotate(0.5f);
    const Quat expected = Rotations::Euler(0, 90, 0) * Rotations::AngleAxis(Degrees(0.5f), Vectors::Right);
    EXPECT_NEAR(Rotations::Angle(wheel.GetTransform().LocalRotation(), expected), 0.f, 0.01f);

    wheels.SetSelection(true);
    // The trail needs movement over several frames to gather points, and the assertion after the
    // loop keeps the check for an empty trail from passing on one that never had any.
    for (int i = 0; i < 5; ++i) {
        set.GetTransform().Translate({0, 0, 1});
        StepFrames(1);
    }
    ASSERT_GT(trail.Points().size(), 1u);
    wheels.ClearTrails();
    EXPECT_TRUE(trail.Points().empty());
}

TEST_F(WheelsTest, ShakingAgainRightAfterStoppingContinuesFromTheCurrentMultiplier) {
    auto& shaker = SceneObject::Create("Body").AddComponent<Shaker>();
    StepFrames(1);
    shaker.SetShaking(true);
    StepFrames(9, 1.f / 60.f);  // 0.15 s of the 0.3 s fade
    const float halfway = shaker.EnableMultiplier();
    // One frame moves the fade by (1/60) / 0.3, about 0.056, so the tolerance allows for one frame
    // more or less.
    EXPECT_NEAR(halfway, 0.5f, 0.06f);
    shaker.SetShaking(false);
    shaker.SetShaking(true);
    StepFrames(1, 1.f / 60.f);
    // A fade restarted from zero would stand near 0.056 after this frame, far below the halfway
    // value.
    EXPECT_GE(shaker.EnableMultiplier(), halfway) << "the fade out was cancelled; the fade in starts where it stood";
    StepFrames(30);
    EXPECT_FLOAT_EQ(shaker.EnableMultiplier(), 1.f);
}

TEST_F(WheelsTest, TheBodyRocksAboutItsStartRotationAlongTheCurveOnlyWhileShaking) {
    Time::SetFixedDeltaTime(0.02f);
    SceneObject& body = SceneObject::Create("Body");
    body.GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto& shaker = body.AddComponent<Shaker>();  // default profile: -1 at t = 0 to +1 at t = 1 about Z
    StepFrames(10, 0.02f);
    EXPECT_NEAR(Rotations::Angle(body.GetTransform().LocalRotation(), Rotations::Euler(0, 30, 0)), 0.f, 1e-3f);

    shaker.SetShaking(true).SetAdditionalIntensivity(2.f);
    float largest = 0.f;
    // The 60 steps last 1.2 s, well past the 0.3 s fade in, and are taken singly so that the peak
    // of the swing is sampled.
    for (int i = 0; i < 60; ++i) {
        StepFrames(1, 0.02f);
        const Vec3 e = body.GetTransform().LocalEulerAngles();
        EXPECT_NEAR(e.y, 30.f, 0.01f);
        // Euler angles may come back as 357 for a tilt of -3, so DeltaAngle brings them to a
        // signed angle before the size is taken.
        largest = std::max(largest, std::abs(DeltaAngle(0.f, e.z)));
    }
    EXPECT_GT(largest, 2.5f) << "amplitude 1 + 2 degrees at the curve's ends";
    EXPECT_LE(largest, 3.3f);
}

TEST_F(WheelsTest, SmokeColoursGoFromTheLightPairAtNoLoadToTheHeavyPairAtFullLoad) {
    SceneObject& o = SceneObject::Create("Exhaust");
    auto& particles = o.AddComponent<ParticleSystem>();
    auto& smoke = o.AddComponent<ExhaustSmoke>();
    const TypeInfo& type = TypeRegistry::Of<ExhaustSmoke>();
    *static_cast<std::vector<Ref<ParticleSystem>>*>(type.FindField("_particles")->Access(&smoke)) = {particles};
    // The expected colours are read from the component's own fields, so retuning them does not
    // break the test.
    auto colour = [&](const char* field) { return *static_cast<Rgba*>(type.FindField(field)->Access(&smoke)); };
    // The tolerance applies to the sum of the four channel differences, alpha included.
    auto near = [](Rgba a, Rgba b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) < 1e-5f;
    };

    smoke.SetLoadValue(0.f);
    EXPECT_TRUE(near(smoke.ColorA(), colour("_minLoadColor1")));
    EXPECT_TRUE(near(smoke.ColorB(), colour("_minLoadColor2")));
    smoke.SetLoadValue(1.f);
    EXPECT_TRUE(near(smoke.ColorA(), colour("_maxLoadColor1")));
    EXPECT_TRUE(near(smoke.ColorB(), colour("_maxLoadColor2")));
    smoke.SetLoadValue(3.f);
    EXPECT_TRUE(near(smoke.ColorA(), colour("_maxLoadColor1"))) << "the load is clamped";
}

}  // namespace
