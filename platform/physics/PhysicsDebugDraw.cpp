// PhysicsWorld debug drawing: the wireframes of every collider in world space.
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

using namespace PhysicsInternal;

namespace {

// Collects the lines Bullet draws for one shape.
class LineCollector final : public btIDebugDraw {
public:
    // Must be set before drawing; lines are appended and earlier entries stay.
    std::vector<DebugLine>* Out = nullptr;
    Rgba Color;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        // Bullet's own colour is ignored in favour of Color, which the caller changes per object.
        Out->push_back({FromBt(from), FromBt(to), Color});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("PhysicsWorld: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    [[nodiscard]] int getDebugMode() const override { return DBG_DrawWireframe; }
};

}  // namespace

// Lends the world a drawer for the length of this call and draws in two passes: colliders with an
// object of their own, then bodies.
void PhysicsWorld::CollectDebugLines(std::vector<DebugLine>& out) {
    Impl& w = *_impl;
    LineCollector lines;
    lines.Out = &out;
    w.World.setDebugDrawer(&lines);
    for (const ColliderRecord& r : w.Colliders) {
        // Skips free slots, and solids inside a body, whose outlines come with that body's shape
        // below.
        if (!r.C || !r.Object) continue;
        // Triggers are yellow, static colliders green.
        lines.Color = r.C->IsTrigger() ? Rgba(1, 0.9f, 0.2f) : Rgba(0.3f, 1, 0.3f);
        w.World.debugDrawObject(r.Object->getWorldTransform(), r.Object->getCollisionShape(), btVector3(0, 0, 0));
    }
    for (const BodyRecord& b : w.Bodies) {
        if (!b.R || !b.InWorld) continue;
        // Kinematic bodies are purple, dynamic ones blue.
        lines.Color = b.R->_isKinematic ? Rgba(0.8f, 0.4f, 1) : Rgba(0.3f, 0.6f, 1);
        w.World.debugDrawObject(b.Body->getWorldTransform(), b.Body->getCollisionShape(), btVector3(0, 0, 0));
    }
    // The drawer lives on this stack frame, so the world must not keep its address.
    w.World.setDebugDrawer(nullptr);
}

}  // namespace Platform
