// PhysicsWorld events: trigger pairs found after each step from the narrowphase manifolds, and
// their enter/exit hooks delivered to the components of both sides.
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace Platform {

using namespace PhysicsInternal;

void PhysicsInternal::DeliverTrigger(Collider& self, Collider& other, TriggerEvent event) {
    const bool enter = event == TriggerEvent::Enter;
    const char* name = enter ? "OnTriggerEnter" : "OnTriggerExit";
    auto deliver = [&](SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (!c.IsAlive() || !(c.Type().Hooks() & HookTrigger)) continue;
            try {
                if (enter)
                    c.OnTriggerEnter(other);
                else
                    c.OnTriggerExit(other);
            } catch (const std::exception& e) {
                Engine::ReportCallbackError(c.Path(), name, &e);
            } catch (...) {
                Engine::ReportCallbackError(c.Path(), name, nullptr);
            }
        }
    };
    deliver(self.GetObject());
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetObject() != &self.GetObject()) deliver(rb->GetObject());
}

void PhysicsWorld::Impl::CollectExits(uint32_t serial, std::vector<TriggerPair>& out) {
    auto it = std::remove_if(Pairs.begin(), Pairs.end(), [&](const TriggerPair& p) {
        if (p.SerialA != serial && p.SerialB != serial) return false;
        out.push_back(p);
        return true;
    });
    Pairs.erase(it, Pairs.end());
}

void PhysicsWorld::Impl::DeliverPair(const TriggerPair& p, TriggerEvent event) {
    const bool enter = event == TriggerEvent::Enter;
    // A callback may remove either collider; the other side then hears of it from the removal.
    auto stillPaired = [&] {
        if (!Valid(p.SlotA, p.SerialA) || !Valid(p.SlotB, p.SerialB)) return false;
        if (!enter) return true;
        const uint64_t key = p.Key();
        return std::any_of(Pairs.begin(), Pairs.end(), [key](const TriggerPair& q) { return q.Key() == key; });
    };
    if (!stillPaired()) return;
    Collider& a = *Colliders[size_t(p.SlotA)].C;
    Collider& b = *Colliders[size_t(p.SlotB)].C;
    DeliverTrigger(a, b, event);
    if (!stillPaired()) return;
    DeliverTrigger(b, a, event);
}

void PhysicsWorld::Impl::UpdateTriggers() {
    Impl& w = *this;
    // Trigger pairs come from the narrowphase manifolds of Bullet's broadphase pairs.
    w.Found.clear();
    const int n = w.Dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.Dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > 0.f) continue;
            int sa = -1, sb = -1;
            if (!w.ColliderOf(a, pt.m_index0, &sa) || !w.ColliderOf(b, pt.m_index1, &sb) || sa == sb) continue;
            // Parts of one body do not trigger each other.
            const int bodyA = w.Colliders[size_t(sa)].Body;
            if (bodyA >= 0 && bodyA == w.Colliders[size_t(sb)].Body) continue;
            TriggerPair p;
            p.SlotA = sa;
            p.SlotB = sb;
            p.SerialA = w.Colliders[size_t(sa)].Serial;
            p.SerialB = w.Colliders[size_t(sb)].Serial;
            if (p.SerialA > p.SerialB) {
                std::swap(p.SerialA, p.SerialB);
                std::swap(p.SlotA, p.SlotB);
            }
            w.Found.push_back(p);
        }
    }
    auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.Key() < y.Key(); };
    auto sameKey = [](const TriggerPair& x, const TriggerPair& y) { return x.Key() == y.Key(); };
    std::sort(w.Found.begin(), w.Found.end(), byKey);
    w.Found.erase(std::unique(w.Found.begin(), w.Found.end(), sameKey), w.Found.end());
    if (w.Found.empty() && w.Pairs.empty()) return;

    std::vector<TriggerPair> exits, enters;
    std::set_difference(w.Pairs.begin(), w.Pairs.end(), w.Found.begin(), w.Found.end(), std::back_inserter(exits),
                        byKey);
    std::set_difference(w.Found.begin(), w.Found.end(), w.Pairs.begin(), w.Pairs.end(), std::back_inserter(enters),
                        byKey);
    std::vector<TriggerPair> kept;
    std::set_intersection(w.Pairs.begin(), w.Pairs.end(), w.Found.begin(), w.Found.end(), std::back_inserter(kept),
                          byKey);
    w.Pairs.swap(kept);
    for (const TriggerPair& p : exits) w.DeliverPair(p, TriggerEvent::Exit);
    for (const TriggerPair& p : enters) {
        if (!w.Valid(p.SlotA, p.SerialA) || !w.Valid(p.SlotB, p.SerialB)) continue;
        w.Pairs.push_back(p);
        w.DeliverPair(p, TriggerEvent::Enter);
    }
    std::sort(w.Pairs.begin(), w.Pairs.end(), byKey);
}

}  // namespace Platform
