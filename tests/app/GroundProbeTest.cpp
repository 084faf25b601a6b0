// The driver's ground probe answers as a ray cast straight down on the Ground layer does: over
// turned and scaled boxes, their edges, flat and tilted planes and ground of other kinds, and
// after the ground it read has gone or moved; the ray is cast only where the shapes leave doubt.
#include "app/GroundProbe.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Platform;
using Crushline::App::GroundProbe;

class GroundProbeTest : public Testing::PhysicsTest {
protected:
    static int GroundLayer() { return Layers::NameToLayer("Ground"); }

    static bool Ray(Vec2 p) {
        return World()
            .Raycast({p.x, GroundProbe::RayTop, p.y}, Vectors::Down, GroundProbe::RayLength,
                     Layers::MaskOf(GroundLayer()), QueryTriggers::Ignore)
            .has_value();
    }

    // A grid over the yard, and points on both sides of a box's edges near each side's middle.
    static std::vector<Vec2> Points(const Transform* box = nullptr, Vec3 half = {}) {
        std::vector<Vec2> points;
        for (float x = -16.f; x <= 16.f; x += 0.53f)
            for (float z = -16.f; z <= 16.f; z += 0.53f) points.push_back({x, z});
        if (box)
            for (float off : {-0.2f, -0.04f, -0.006f, -0.001f, 0.f, 0.001f, 0.006f, 0.015f, 0.04f, 0.2f}) {
                for (int axis : {0, 2})
                    for (float sign : {-1.f, 1.f}) {
                        Vec3 local(0.f);
                        local[axis] = sign * (half[axis] + off / glm::length(Vec3(box->LocalToWorld()[axis])));
                        const Vec3 w(box->LocalToWorld() * Vec4(local, 1.f));
                        points.push_back({w.x, w.z});
                    }
            }
        return points;
    }

    // Every answer equals the ray's; returns how many of them cast the ray.
    static long Compare(GroundProbe& probe, const std::vector<Vec2>& points, const char* what) {
        probe.Refresh();
        const long before = probe.RaysCast();
        int grounds = 0;
        for (Vec2 p : points) {
            const bool ray = Ray(p);
            grounds += ray;
            EXPECT_EQ(probe.GroundAt(p), ray) << what << " at " << p.x << ", " << p.y;
        }
        EXPECT_GT(grounds, 0) << what;
        return probe.RaysCast() - before;
    }
};

TEST_F(GroundProbeTest, ABoxTurnedAndScaledIsAnsweredAsTheRayAndTheRayOnlyNearItsEdges) {
    SceneObject& ground = MakeObject("Pier", {2, -0.5f, 1}, GroundLayer());
    ground.GetTransform().SetRotation(Rotations::Euler(0, 30, 0));
    ground.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetSize({10, 1, 6});
    box.SetCenter({0.5f, 0, 0});
    // Neither a wall on the default layer nor a trigger on the ground layer is ground.
    MakeObject("Wall", {-12, 1, -12}).AddComponent<BoxCollider>().SetSize({4, 2, 4});
    auto& trigger = MakeObject("Zone", {12, 0, 12}, GroundLayer()).AddComponent<BoxCollider>();
    trigger.SetSize({4, 2, 4});
    trigger.SetTrigger(true);
    StepFrames(1);
    GroundProbe probe;
    const std::vector<Vec2> points = Points(&ground.GetTransform(), box.Center() + Vec3(5, 0.5f, 3));
    const long rays = Compare(probe, points, "turned box");
    EXPECT_GT(rays, 0) << "points at the edges ask the ray";
    EXPECT_LT(rays, long(points.size()) / 10) << "the rest are answered by the shape";
}

TEST_F(GroundProbeTest, PlanesAndOtherGroundAreAnsweredAsTheRay) {
    struct Case {
        const char* what;
        void (*make)();
        bool rayEveryTime;
    };
    const Case cases[] = {
        {"a flat plane",
         [] {
             MakeObject("Yard", {0, 0, 0}, GroundLayer()).AddComponent<PlaneCollider>().SetSize({40, 40});
         },
         false},
        {"a tilted plane",
         [] {
             SceneObject& o = MakeObject("Slope", {0, 0, 0}, GroundLayer());
             o.GetTransform().SetRotation(Rotations::Euler(60, 0, 0));
             o.AddComponent<PlaneCollider>();
         },
         true},
        {"a mesh", [] { (void)MakeGround(8.f); }, true},
        {"a sphere",
         [] {
             MakeObject("Mound", {3, 0, 3}, GroundLayer()).AddComponent<SphereCollider>();
         },
         true},
    };
    for (const Case& c : cases) {
        for (Transform* root : Engine().ActiveScene().Roots()) Platform::Destroy(root->GetObject());
        StepFrames(1);
        c.make();
        StepFrames(1);
        GroundProbe probe;
        const std::vector<Vec2> points = Points();
        const long rays = Compare(probe, points, c.what);
        if (c.rayEveryTime)
            EXPECT_EQ(rays, long(points.size())) << c.what;
        else
            EXPECT_EQ(rays, 0) << c.what;
    }
}

TEST_F(GroundProbeTest, GroundThatHasGoneOrMovedIsReadAgain) {
    SceneObject& ground = MakeObject("Slab", {0, -0.5f, 0}, GroundLayer());
    ground.AddComponent<BoxCollider>().SetSize({6, 1, 6});
    StepFrames(1);
    GroundProbe probe;
    probe.Refresh();
    EXPECT_TRUE(probe.GroundAt({0, 0}));
    EXPECT_FALSE(probe.GroundAt({5, 0}));
    ground.GetTransform().SetPosition({5, -0.5f, 0});
    StepFrames(1);
    (void)Compare(probe, Points(), "moved");
    EXPECT_TRUE(probe.GroundAt({5, 0}));
    Platform::Destroy(ground);
    MakeObject("Other", {-6, -0.5f, 0}, GroundLayer()).AddComponent<BoxCollider>().SetSize({2, 1, 2});
    StepFrames(1);
    (void)Compare(probe, Points(), "gone, another in its place");
    EXPECT_FALSE(probe.GroundAt({5, 0}));
}

}  // namespace
