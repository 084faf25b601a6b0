// PhysicsWorld events: trigger pairs and solid contacts found after each step from the
// narrowphase manifolds, and their hooks delivered to the components of both sides.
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
    // Trigger pairs come from the narrowphase manifolds of Bullet's broadphase pairs; the same
    // walk gathers the solid contacts for UpdateContacts.
    w.Found.clear();
    w.ContactsFound.clear();
    // With no live component hearing contacts, solid pairs are passed over unread.
    const Engine& engine = Engine::Current();
    const bool contacts = engine.CollisionListenerCount() > 0;
    w.ListenerGeneration = engine.CollisionListenerGeneration();
    const int n = contacts || w.TriggerObjects > 0 ? w.Dispatcher.getNumManifolds() : 0;
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.Dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTriggerObject(a) && !IsTriggerObject(b)) {
            if (contacts) w.CollectContact(*m);
            continue;
        }
        // Pairs nobody hears are not kept (their manifolds are not brought up to date either).
        if (!w.TriggerPairHeard(a, b)) continue;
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

    w.TriggerExits.clear();
    w.TriggerEnters.clear();
    w.TriggerKept.clear();
    std::set_difference(w.Pairs.begin(), w.Pairs.end(), w.Found.begin(), w.Found.end(),
                        std::back_inserter(w.TriggerExits), byKey);
    std::set_difference(w.Found.begin(), w.Found.end(), w.Pairs.begin(), w.Pairs.end(),
                        std::back_inserter(w.TriggerEnters), byKey);
    std::set_intersection(w.Pairs.begin(), w.Pairs.end(), w.Found.begin(), w.Found.end(),
                          std::back_inserter(w.TriggerKept), byKey);
    w.Pairs.swap(w.TriggerKept);
    for (const TriggerPair& p : w.TriggerExits) w.DeliverPair(p, TriggerEvent::Exit);
    for (const TriggerPair& p : w.TriggerEnters) {
        if (!w.Valid(p.SlotA, p.SerialA) || !w.Valid(p.SlotB, p.SerialB)) continue;
        w.Pairs.push_back(p);
        w.DeliverPair(p, TriggerEvent::Enter);
    }
    std::sort(w.Pairs.begin(), w.Pairs.end(), byKey);
    // The two lists trade places every step: both keep the larger room.
    w.TriggerKept.reserve(w.Pairs.capacity());
}

bool PhysicsWorld::Impl::HearsTriggers(ColliderRecord& r) const {
    // Trigger hooks go to every component not destroyed, enabled or not: only a component attached
    // since (or the collider joining another body) can make a collider heard.
    const uint64_t attaches = SceneObject::ComponentAttachCount();
    if (r.HearsTriggersAttaches == attaches && r.HearsTriggersBody == r.Body) return r.HearsTriggers;
    r.HearsTriggersAttaches = attaches;
    r.HearsTriggersBody = r.Body;
    auto hears = [](const SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            const Component& c = o.ComponentAt(i);
            if (c.IsAlive() && (c.Type().Hooks() & HookTrigger)) return true;
        }
        return false;
    };
    r.HearsTriggers = hears(r.C->GetObject());
    if (!r.HearsTriggers && r.Body >= 0) {
        const SceneObject& body = Bodies[size_t(r.Body)].R->GetObject();
        r.HearsTriggers = &body != &r.C->GetObject() && hears(body);
    }
    return r.HearsTriggers;
}

bool PhysicsWorld::Impl::TriggerPairHeard(const btCollisionObject* a, const btCollisionObject* b) {
    auto heard = [&](const btCollisionObject* o) {
        if (KindOf(o) == ObjectKind::Collider) {
            ColliderRecord& r = Colliders[size_t(o->getUserIndex())];
            return r.C && HearsTriggers(r);
        }
        const BodyRecord& body = Bodies[size_t(o->getUserIndex())];
        for (int c : body.Solids)
            if (ColliderRecord& r = Colliders[size_t(c)]; r.C && HearsTriggers(r)) return true;
        return false;
    };
    return heard(a) || heard(b);
}

bool PhysicsWorld::Impl::StepDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    if (!IsTriggerObject(a) && !IsTriggerObject(b)) return true;
    return World.TriggerPairHeard(a, b);
}

// ---------------------------------------------------------------- contacts

void PhysicsInternal::DeliverContact(Collider& self, const Collision& c, ContactEvent event) {
    const uint32_t hook = event == ContactEvent::Stay ? HookCollisionStay : HookCollision;
    const char* name = event == ContactEvent::Enter  ? "OnCollisionEnter"
                       : event == ContactEvent::Stay ? "OnCollisionStay"
                                                     : "OnCollisionExit";
    auto deliver = [&](SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& comp = o.ComponentAt(i);
            if (!comp.IsAlive() || !comp.IsActiveAndEnabled() || !(comp.Type().Hooks() & hook)) continue;
            try {
                if (event == ContactEvent::Enter)
                    comp.OnCollisionEnter(c);
                else if (event == ContactEvent::Stay)
                    comp.OnCollisionStay(c);
                else
                    comp.OnCollisionExit(c);
            } catch (const std::exception& e) {
                Engine::ReportCallbackError(comp.Path(), name, &e);
            } catch (...) {
                Engine::ReportCallbackError(comp.Path(), name, nullptr);
            }
        }
    };
    deliver(self.GetObject());
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetObject() != &self.GetObject()) deliver(rb->GetObject());
}

void PhysicsWorld::Impl::CollectContactExits(uint32_t serial, std::vector<ContactPair>& out) {
    auto it = std::remove_if(Contacts.begin(), Contacts.end(), [&](const ContactPair& p) {
        if (p.SerialA != serial && p.SerialB != serial) return false;
        out.push_back(p);
        return true;
    });
    Contacts.erase(it, Contacts.end());
}

bool PhysicsWorld::Impl::HearsContacts(ColliderRecord& r) const {
    // Kept until a listener comes or goes anywhere (the engine's generation) or the collider
    // joins another body; a collider (re)joining the world starts unknown.
    if (r.HearsGeneration == ListenerGeneration && r.HearsBody == r.Body) return r.Hears;
    r.HearsGeneration = ListenerGeneration;
    r.HearsBody = r.Body;
    r.Hears = FindsContactHook(r);
    return r.Hears;
}

bool PhysicsWorld::Impl::FindsContactHook(const ColliderRecord& r) const {
    auto hears = [](const SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            const Component& c = o.ComponentAt(i);
            if (c.IsAlive() && c.IsActiveAndEnabled() && (c.Type().Hooks() & (HookCollision | HookCollisionStay)))
                return true;
        }
        return false;
    };
    if (hears(r.C->GetObject())) return true;
    if (r.Body < 0) return false;
    const SceneObject& body = Bodies[size_t(r.Body)].R->GetObject();
    return &body != &r.C->GetObject() && hears(body);
}

btVector3 PhysicsWorld::Impl::VelocityAt(const ColliderRecord& r, const btVector3& point) const {
    if (r.Body < 0) return {0, 0, 0};
    const BodyRecord& b = Bodies[size_t(r.Body)];
    return b.VelocityBefore + b.AngularVelocityBefore.cross(point - b.Body->getCenterOfMassPosition());
}

Collision PhysicsWorld::Impl::CollisionFor(const ContactPair& p, bool sideA) const {
    Collision c;
    c.ThisCollider = Colliders[size_t(sideA ? p.SlotA : p.SlotB)].C;
    c.Other = Colliders[size_t(sideA ? p.SlotB : p.SlotA)].C;
    c.Point = p.Point;
    c.Normal = sideA ? p.NormalOnB : -p.NormalOnB;
    c.RelativeSpeed = p.Speed;
    return c;
}

// Solid pairs come from the same manifolds as triggers. A pair begins touching at a point of no
// distance and keeps touching while its manifold keeps points (Bullet's breaking threshold), so
// a resting body does not flicker in and out. Pairs that no component hears are not kept at all.
void PhysicsWorld::Impl::CollectContact(const btPersistentManifold& m) {
    auto byKey = [](const ContactPair& x, const ContactPair& y) { return x.Key() < y.Key(); };
    const int points = m.getNumContacts();
    if (points == 0) return;
    {
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        // The cheap tests first: a crowd without listeners stops here. All points of a manifold
        // belong to one pair of compound children, so the first names the colliders.
        const btManifoldPoint& first = m.getContactPoint(0);
        int sa = -1, sb = -1;
        if (!ColliderOf(a, first.m_index0, &sa) || !ColliderOf(b, first.m_index1, &sb) || sa == sb) return;
        ColliderRecord& ra = Colliders[size_t(sa)];
        ColliderRecord& rb = Colliders[size_t(sb)];
        if (!HearsContacts(ra) && !HearsContacts(rb)) return;
        if (ra.Body >= 0 && ra.Body == rb.Body) return;
        // Kinematic and static colliders pass through each other without contact.
        auto dynamic = [&](const ColliderRecord& r) { return r.Body >= 0 && !Bodies[size_t(r.Body)].Kinematic; };
        if (!dynamic(ra) && !dynamic(rb)) return;
        int deepest = 0;
        for (int j = 1; j < points; ++j)
            if (m.getContactPoint(j).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = j;
        const btManifoldPoint& pt = m.getContactPoint(deepest);
        ContactPair p;
        p.SlotA = sa;
        p.SlotB = sb;
        p.SerialA = ra.Serial;
        p.SerialB = rb.Serial;
        const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        p.Point = FromBt(point);
        p.NormalOnB = FromBt(pt.m_normalWorldOnB);
        p.Speed = (VelocityAt(ra, point) - VelocityAt(rb, point)).length();
        if (p.SerialA > p.SerialB) {
            std::swap(p.SerialA, p.SerialB);
            std::swap(p.SlotA, p.SlotB);
            p.NormalOnB = -p.NormalOnB;
        }
        if (pt.getDistance() > 0.f && !std::binary_search(Contacts.begin(), Contacts.end(), p, byKey)) return;
        ContactsFound.push_back(p);
    }
}

void PhysicsWorld::Impl::UpdateContacts() {
    auto byKey = [](const ContactPair& x, const ContactPair& y) { return x.Key() < y.Key(); };
    if (ContactsFound.empty() && Contacts.empty()) return;
    std::sort(ContactsFound.begin(), ContactsFound.end(), byKey);
    ContactsFound.erase(std::unique(ContactsFound.begin(), ContactsFound.end(),
                                    [](const ContactPair& x, const ContactPair& y) { return x.Key() == y.Key(); }),
                        ContactsFound.end());

    ContactExits.clear();
    ContactEnters.clear();
    std::set_difference(Contacts.begin(), Contacts.end(), ContactsFound.begin(), ContactsFound.end(),
                        std::back_inserter(ContactExits), byKey);
    std::set_difference(ContactsFound.begin(), ContactsFound.end(), Contacts.begin(), Contacts.end(),
                        std::back_inserter(ContactEnters), byKey);
    ContactsMerged.reserve(ContactsFound.size());
    ContactsMerged = ContactsFound;
    Contacts.swap(ContactsMerged);
    ContactsMerged.reserve(Contacts.capacity());

    // A callback may remove either collider (its exit is then delivered by the removal) or end
    // other pairs; each delivery checks that its pair still stands.
    auto standing = [&](const ContactPair& p) {
        return Valid(p.SlotA, p.SerialA) && Valid(p.SlotB, p.SerialB) &&
               std::binary_search(Contacts.begin(), Contacts.end(), p, byKey);
    };
    auto deliver = [&](const ContactPair& p, ContactEvent event, bool mustStand) {
        if (mustStand ? !standing(p) : !(Valid(p.SlotA, p.SerialA) && Valid(p.SlotB, p.SerialB))) return;
        DeliverContact(*Colliders[size_t(p.SlotA)].C, CollisionFor(p, true), event);
        if (mustStand ? !standing(p) : !(Valid(p.SlotA, p.SerialA) && Valid(p.SlotB, p.SerialB))) return;
        DeliverContact(*Colliders[size_t(p.SlotB)].C, CollisionFor(p, false), event);
    };
    for (const ContactPair& p : ContactExits) deliver(p, ContactEvent::Exit, false);
    for (const ContactPair& p : ContactEnters) deliver(p, ContactEvent::Enter, true);
    // Stays go to the pairs that stood before this step (walked on this step's copy, as the
    // callbacks may change the list).
    for (const ContactPair& p : ContactsFound) {
        if (std::binary_search(ContactEnters.begin(), ContactEnters.end(), p, byKey)) continue;
        deliver(p, ContactEvent::Stay, true);
    }
}

}  // namespace Platform
