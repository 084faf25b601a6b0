// Drawing between physics steps: interpolating bodies are gathered by the render frame between
// their last two steps, evenly spaced at any frame rate, and a placement made by code between
// steps survives the drawing.
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <cmath>
#include <vector>

namespace {

using namespace Platform;
using Testing::PhysicsTest;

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

}  // namespace
