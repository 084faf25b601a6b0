// Test: a debug-drawing check. While the debug pass is on it draws a blue sector of `_circleAngle`
// degrees on `_testCircle`'s plane (its up axis), starting at or centred on its forward axis.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Core::CustomGizmos {

class Test : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_testCircle", &Test::_testCircle)
            .Field("_circleAngle", &Test::_circleAngle)
            .Field("_circleFromCenter", &Test::_circleFromCenter);
    }

    /// Emits the sector into the debug pass (nothing without `_testCircle`).
    void DrawGizmos() const;
    /// Draws after the frame's work, so the shape shows where the object ended the frame.
    void OnAfterFrame() override;

private:
    Platform::Ref<Platform::SceneObject> _testCircle;
    float _circleAngle = 30.f;
    bool _circleFromCenter = false;
};

}  // namespace Core::CustomGizmos
