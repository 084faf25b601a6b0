// TouchData: the state of the current touch handed to the input service's events. A new one is
// made for every change of the touch and never changed afterwards.
#pragma once

#include "platform/math/MathTypes.h"

#include <optional>

namespace Core {

class TouchData {
public:
    /// Start data: not touching, both start times now, no positions and no drag.
    TouchData();
    /// Follow-up data of a held frame, built from the previous data and the pointer position (pixels).
    TouchData(const TouchData& touchData, Platform::Vec2 mousePos);

    /// False in start data (made at touch start or after release); true in every held-frame data.
    [[nodiscard]] bool IsTouching() const { return _isTouching; }
    /// Game time (scaled) at which the touch began, in seconds.
    [[nodiscard]] float TouchTimeScaled() const { return _touchTimeScaled; }
    /// Real time (unscaled) at which the touch began, in seconds.
    [[nodiscard]] float TouchTimeUnscaled() const { return _touchTimeUnscaled; }
    /// Sum of the lengths of every per-frame pointer move since the touch began, in pixels.
    [[nodiscard]] float SummaryDragDistance() const { return _summaryDragDistance; }
    /// Pointer position recorded in this data; absent in start data.
    [[nodiscard]] const std::optional<Platform::Vec2>& PrevMousePos() const { return _previousTouchPosition; }
    /// Pointer position of the first held frame of the touch; absent in start data.
    [[nodiscard]] const std::optional<Platform::Vec2>& FirstMousePos() const { return _firstMousePosition; }
    /// Pointer move between the previous data and this one, in pixels.
    [[nodiscard]] Platform::Vec2 DragDelta() const { return _dragDelta; }
    /// This data's pointer position minus FirstMousePos, in pixels.
    [[nodiscard]] Platform::Vec2 DragDeltaByStartTouch() const { return _dragDeltaByStartTouch; }

    /// The pointer position at the moment of the call (pixels, origin bottom-left); not stored.
    [[nodiscard]] Platform::Vec2 TouchPosition() const;
    /// Game seconds since the touch began (stands still while the time scale is 0).
    [[nodiscard]] float TouchDurationScaled() const;
    /// Real seconds since the touch began.
    [[nodiscard]] float TouchDurationUnscaled() const;

private:
    bool _isTouching = false;
    float _touchTimeScaled = 0.f;
    float _touchTimeUnscaled = 0.f;
    std::optional<Platform::Vec2> _previousTouchPosition;
    std::optional<Platform::Vec2> _firstMousePosition;
    float _summaryDragDistance = 0.f;
    Platform::Vec2 _dragDelta{0, 0};
    Platform::Vec2 _dragDeltaByStartTouch{0, 0};
};

}  // namespace Core
