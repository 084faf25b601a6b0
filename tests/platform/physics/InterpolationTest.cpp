// Drawing between physics steps: interpolating bodies are gathered by the render frame between
// their last two steps, evenly spaced at any frame rate, a placement made by code between steps
// survives the drawing, and a body driven every step and drawn every frame still meets walls at
// several steps a frame.
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Platform;
using Testing::PhysicsTest;

/// Drives its body every physics step as a vehicle does: a velocity along +z and a rotation move
/// to the heading it already has.
class StepDriver : public Component {
public:
    Ref<Rigidbody> Body;
    void OnPhysicsStep() override {
        Rigidbody& body = *Body;
        body.MoveRotation(body.Rotation());
        body.SetVelocity({0, 0, 9});
        body.SetAngularVelocity({0, 0, 0});
    }
};

class InterpolationTest : public PhysicsTest {
protected:
    InterpolationTest() {
        World().SetGravity({0, 0, 0});
        // Far enough back that every place the tests put the body is inside the view (culling).
        MakeObject("Camera", {5, 0, -400}).AddComponent<Camera>();
    }

    /// A drawn sphere body at the origin moving along +x; the mesh sits on a child, as a model would.
    Rigidbody& Mover(float speed) {
        SceneObject& o = MakeObject("Mover", {0, 0, 0});
        o.AddComponent<SphereCollider>().SetRadius(0.25f);
        SceneObject& model = MakeObject("Model", {0, 0, 0});
        model.GetTransform().SetParent(&o.GetTransform(), false);
        model.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Sphere);
        model.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Red", {1, 0, 0}));
        auto& body = o.AddComponent<Rigidbody>();
        body.SetInterpolate(true);
        body.SetVelocity({speed, 0, 0});
        return body;
    }

    /// Where the render frame draws the one mesh.
    static Vec3 DrawnPosition() {
        const RenderFrame& frame = RenderService::Instance().BuildFrame();
        EXPECT_EQ(frame.Cameras.size(), 1u);
        if (frame.Cameras.empty() || frame.Cameras[0].Opaque.empty()) return Vec3(0);
        const MeshBatch& batch = frame.Cameras[0].Opaque[0];
        EXPECT_EQ(batch.InstanceCount, 1u);
        return batch.InstanceCount == 0 ? Vec3(0) : Vec3(frame.InstancesOf(batch)[0].Model[3]);
    }
};

TEST_F(InterpolationTest, BodyAtTenMetresPerSecondIsDrawnEvenlySpacedAtSixtyFramesOverFiftyHzSteps) {
    ASSERT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    Rigidbody& body = Mover(10.f);
    StepFrames(6, 1.f / 60.f);  // past the first steps
    std::vector<float> drawn;
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1, 1.f / 60.f);
        drawn.push_back(DrawnPosition().x);
        const float stepped = body.GetTransform().Position().x;
        EXPECT_NEAR(stepped / 0.2f, std::round(stepped / 0.2f), 1e-3f) << "the transform keeps the step's pose";
    }
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 10.f / 60.f, 2e-3f) << "frame " << i;
}

TEST_F(InterpolationTest, PositionSetBetweenStepsIsDrawnThereAndKept) {
    Rigidbody& body = Mover(10.f);
    Transform& t = body.GetTransform();
    StepFrames(3, 1.f / 60.f);
    t.SetPosition({100, 0, 0});  // between steps, as game code in a frame hook would
    EXPECT_NEAR(DrawnPosition().x, 100.f, 1e-4f) << "drawn where it was put";
    EXPECT_NEAR(t.Position().x, 100.f, 1e-4f);
    StepFrames(2, 1.f / 60.f);
    EXPECT_GT(t.Position().x, 100.f) << "the next step took it from there";
    EXPECT_LT(t.Position().x, 100.5f);

    // The same with the world's own calls, and a set made while the body is held for drawing.
    StepFrames(1, 1.f / 60.f);
    t.SetPosition({-50, 0, 0});
    World().BeginInterpolatedPoses();
    World().EndInterpolatedPoses();
    StepFrames(2, 1.f / 60.f);
    EXPECT_GT(t.Position().x, -50.f);
    EXPECT_LT(t.Position().x, -49.5f);
    World().BeginInterpolatedPoses();
    t.SetPosition({20, 0, 0});
    World().EndInterpolatedPoses();
    EXPECT_NEAR(t.Position().x, 20.f, 1e-4f);
    StepFrames(2, 1.f / 60.f);
    EXPECT_GT(t.Position().x, 20.f);
    EXPECT_LT(t.Position().x, 20.5f);
}

TEST_F(InterpolationTest, ABodyDrivenEveryStepAndDrawnEveryFrameStopsAtAWallAtAnyFrameRate) {
    for (const float frameSeconds : {1.f / 60.f, 0.05f, 0.08f}) {
        SCOPED_TRACE(frameSeconds);
        SceneObject& wall = MakeObject("Wall", {0, 0, 6});
        wall.AddComponent<BoxCollider>().SetSize({10, 4, 0.6f});
        SceneObject& car = MakeObject("Car", {0, 0, 0});
        car.AddComponent<BoxCollider>().SetSize({2, 1, 3.6f});
        auto& body = car.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetFreezeRotation(true, true, true);
        body.SetInterpolate(true);
        car.AddComponent<StepDriver>().Body = body;
        // The car's front meets the wall's face at z = 5.7 - 1.8.
        float farthest = 0.f;
        for (int frame = 0; frame < int(2.f / frameSeconds); ++frame) {
            StepFrames(1, frameSeconds);
            World().BeginInterpolatedPoses();
            farthest = std::max(farthest, car.GetTransform().Position().z);
            World().EndInterpolatedPoses();
            farthest = std::max(farthest, car.GetTransform().Position().z);
        }
        EXPECT_NEAR(body.Position().z, 3.9f, 0.1f) << "at the wall";
        EXPECT_LT(farthest, 4.f) << "never through it, stepped or drawn";
        Destroy(car);
        Destroy(wall);
        StepFrames(1, frameSeconds);
    }
}

}  // namespace
