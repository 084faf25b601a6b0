// BoxOverlapChecker<T>: a box in the frame of a target object that finds components of type T on
// the colliders inside it, and tells entries that are new, still there and gone apart. A plain value
// authored inside the component that owns it; the owner calls Detect once per physics step.
//
// Entries are per collider, not per object: an object with two colliders in the box is two entries.
// An entry "still there" is matched by scene object against the previous Detect, first match first.
#pragma once

#include "core/math/gizmos/GizmoDrawer.h"
#include "core/math/gizmos/WireCube.h"
#include "game/vehicle/LayerNames.h"
#include "platform/loop/Event.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace Crushline {

template <class T>
class BoxOverlapChecker {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("_target", &BoxOverlapChecker::_target)
            .Field("_detectMask", &BoxOverlapChecker::_detectMask)
            .Field("_positionDetector", &BoxOverlapChecker::_positionDetector)
            .Field("_sizeDetector", &BoxOverlapChecker::_sizeDetector)
            .Field("_isShowGizmos", &BoxOverlapChecker::_isShowGizmos)
            .Field("_detectorColor", &BoxOverlapChecker::_detectorColor);
    }

    BoxOverlapChecker() = default;
    // A copy (a clone of the owner) takes the authored box, not the other's findings or listeners.
    BoxOverlapChecker(const BoxOverlapChecker& other) { *this = other; }
    BoxOverlapChecker& operator=(const BoxOverlapChecker& other) {
        _target = other._target;
        _detectMask = other._detectMask;
        _maskKnown = false;
        _positionDetector = other._positionDetector;
        _sizeDetector = other._sizeDetector;
        _isShowGizmos = other._isShowGizmos;
        _detectorColor = other._detectorColor;
        return *this;
    }

    /// Raised for every entry of a Detect, with true when its object was found by the previous one.
    Platform::Event<T&, bool> OnDetected;
    /// Raised for every entry of the previous Detect that was not matched this time (and still exists).
    Platform::Event<T&> OnNotDetectedAnymore;
    /// What the last Detect found, one entry per overlapping collider.
    std::vector<Platform::Ref<T>> LastObjects;

    /// Queries the box, raises the events and returns whether anything is in it. Without a target
    /// the box is empty.
    bool Detect() {
        // The buffers are kept between calls, so a steady detection allocates nothing; a Detect
        // started by a listener of this one gets buffers of its own.
        Scratch fresh;
        Scratch& s = _detecting ? fresh : _scratch;
        const bool outer = !_detecting;
        _detecting = true;
        struct Done {
            bool& Flag;
            bool Outer;
            ~Done() {
                if (Outer) Flag = false;
            }
        } done{_detecting, outer};

        s.Colliders.clear();
        if (Platform::SceneObject* target = _target.Get()) {
            const Platform::Transform& frame = target->GetTransform();
            if (!_maskKnown) {
                _mask = MaskOfLayers(_detectMask);
                _maskKnown = true;
            }
            // A full buffer may have cut the list short: ask again with room for more.
            if (s.Colliders.capacity() < 16) s.Colliders.reserve(16);
            for (;;) {
                s.Colliders.resize(s.Colliders.capacity());
                const int n = Platform::PhysicsWorld::Instance().OverlapBox(frame.TransformPoint(_positionDetector),
                                                                            _sizeDetector * 0.5f, frame.Rotation(),
                                                                            s.Colliders, _mask);
                if (size_t(n) < s.Colliders.size()) {
                    s.Colliders.resize(size_t(n));
                    break;
                }
                s.Colliders.reserve(s.Colliders.size() * 2);
            }
        }
        std::vector<Platform::Ref<T>>& previous = s.Previous;
        previous.clear();
        previous.swap(LastObjects);
        // Collider pointers are transient: take the objects before any listener runs.
        s.Objects.clear();
        for (Platform::Collider* c : s.Colliders) s.Objects.emplace_back(&c->GetObject());
        for (const auto& objectRef : s.Objects) {
            Platform::SceneObject* object = objectRef.Get();
            if (!object) continue;
            Platform::Ref<T> entry;
            bool isAlreadyWas = false;
            for (auto it = previous.begin(); it != previous.end(); ++it) {
                T* old = it->Get();
                if (old && &old->GetObject() == object) {
                    entry = *it;
                    previous.erase(it);
                    isAlreadyWas = true;
                    break;
                }
            }
            if (!isAlreadyWas) {
                T* found = object->template GetComponent<T>();
                if (!found) continue;
                entry = Platform::Ref<T>(found);
            }
            LastObjects.push_back(entry);
            if (T* t = entry.Get()) OnDetected(*t, isAlreadyWas);
        }
        for (const auto& gone : previous)
            if (T* t = gone.Get()) OnNotDetectedAnymore(*t);
        previous.clear();
        return !LastObjects.empty();
    }

    /// Draws the box in the debug pass, in the target's position and rotation at unit scale.
    void DrawGizmos() const {
        Platform::SceneObject* target = _target.Get();
        if (!_isShowGizmos || !target || !Core::CustomGizmos::GizmoDrawer::IsDrawing()) return;
        const Platform::Transform& frame = target->GetTransform();
        Core::CustomGizmos::GizmoDrawer::MatrixScope matrix(
            Platform::TranslationRotationScale(frame.Position(), frame.Rotation(), Platform::Vec3{1.f}));
        Core::CustomGizmos::WireCube::Draw(_positionDetector, _sizeDetector, _detectorColor);
    }

    /// Authoring and tests: the box in `target`'s frame, on the named layers.
    void Setup(Platform::SceneObject& target, Platform::Vec3 center, Platform::Vec3 size,
               std::vector<std::string> layers) {
        _target = Platform::Ref<Platform::SceneObject>(&target);
        _positionDetector = center;
        _sizeDetector = size;
        _detectMask = std::move(layers);
        _maskKnown = false;
    }

private:
    Platform::Ref<Platform::SceneObject> _target;
    std::vector<std::string> _detectMask;
    Platform::Vec3 _positionDetector{0.f};
    Platform::Vec3 _sizeDetector{1.f};
    bool _isShowGizmos = true;
    Platform::Rgba _detectorColor{1.f, 0.f, 0.f, 0.25f};

    // Not authored: the layer mask worked out from _detectMask, and Detect's buffers.
    struct Scratch {
        std::vector<Platform::Collider*> Colliders;
        std::vector<Platform::Ref<Platform::SceneObject>> Objects;
        std::vector<Platform::Ref<T>> Previous;
    };
    uint32_t _mask = 0;
    bool _maskKnown = false;
    bool _detecting = false;
    Scratch _scratch;
};

}  // namespace Crushline
