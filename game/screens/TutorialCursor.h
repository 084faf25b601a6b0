// TutorialCursor: the hint on the gameplay screen that points from the vehicle towards a house.
// It stands at the centre of the main canvas, pushed towards the target's direction on the map
// (x right, z up the screen) by at most _clampRadius canvas units, and is shown exactly while it
// has a target.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <optional>

namespace Crushline {

class TutorialCursor : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_clampRadius", &TutorialCursor::_clampRadius).Field("_canvas", &TutorialCursor::_canvas);
    }

    /// Finds the cursor's rectangle and hides the cursor.
    void Init();
    /// Points at target (a world object), or hides the cursor when there is none.
    void SetTarget(Platform::SceneObject* target);
    /// Whether a target is set.
    [[nodiscard]] bool IsShowing() const { return _isShowing; }
    void SetIsShowing(bool showing) { _isShowing = showing; }
    /// What the cursor points at, or null.
    [[nodiscard]] Platform::SceneObject* Target() const { return _worldTarget.Get(); }

    /// Moves the cursor for the vehicle's present position (while active).
    void OnFrame() override;

    /// The offset from the canvas centre for a target at (dx, dz) from the vehicle: that vector,
    /// shortened to clampRadius when longer.
    [[nodiscard]] static Platform::Vec2 Offset(float dx, float dz, float clampRadius);

private:
    [[nodiscard]] std::optional<Platform::Vec3> VehiclePosition() const;

    float _clampRadius = 100;
    Platform::Ref<Platform::SceneObject> _worldTarget;
    Platform::Ref<Platform::UiRect> _rectTransform;
    Platform::Ref<Platform::Canvas> _canvas;
    bool _isShowing = false;
};

}  // namespace Crushline
