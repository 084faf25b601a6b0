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
        std::vector<Platform::Collider*> colliders;
        if (Platform::SceneObject* target = _target.Get()) {
            const Platform::Transform& frame = target->GetTransform();
            colliders = Platform::PhysicsWorld::Instance().OverlapBox(frame.TransformPoint(_positionDetector),
                                                                      _sizeDetector * 0.5f, frame.Rotation(),
                                                                      MaskOfLayers(_detectMask));
        }
        std::vector<Platform::Ref<T>> previous = std::move(LastObjects);
        LastObjects.clear();
        // Collider pointers are transient: take the objects before any listener runs.
        std::vector<Platform::Ref<Platform::SceneObject>> objects;
        objects.reserve(colliders.size());
        for (Platform::Collider* c : colliders) objects.emplace_back(&c->GetObject());
        for (const auto& objectRef : objects) {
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
    }

private:
    Platform::Ref<Platform::SceneObject> _target;
    std::vector<std::string> _detectMask;
    Platform::Vec3 _positionDetector{0.f};
    Platform::Vec3 _sizeDetector{1.f};
    bool _isShowGizmos = true;
    Platform::Rgba _detectorColor{1.f, 0.f, 0.f, 0.25f};
};

}  // namespace Crushline
