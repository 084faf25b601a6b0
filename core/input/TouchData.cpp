/*
 * Builds each held frame's drag data from the previous data and the pointer position, carrying the
 * start times and first position along, while durations are computed from the clock at each call.
 */
#include "core/input/TouchData.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace Core {

using Platform::Vec2;

TouchData::TouchData()
    : _touchTimeScaled(static_cast<float>(Platform::Time::GameTime())),
      _touchTimeUnscaled(static_cast<float>(Platform::Time::RealTime())) {}

TouchData::TouchData(const TouchData& touchData, Vec2 mousePos)
    : _isTouching(true),
      _touchTimeScaled(touchData._touchTimeScaled),
      _touchTimeUnscaled(touchData._touchTimeUnscaled),
      _previousTouchPosition(mousePos),
      _firstMousePosition(touchData._firstMousePosition.value_or(mousePos)) {
    // Start data has no position, so the first held frame counts as no move. Held positions (10,
    // 10), (13, 14), (13, 10) give moves (0, 0), (3, 4), (0, -4) and summed distances 0, 5, 9,
    // while the offset from the start ends at (3, 0).
    Vec2 move = touchData._previousTouchPosition ? mousePos - *touchData._previousTouchPosition : Vec2(0, 0);
    _dragDeltaByStartTouch = mousePos - *_firstMousePosition;
    _dragDelta = move;
    _summaryDragDistance = touchData._summaryDragDistance + Platform::Length(move);
}

Vec2 TouchData::TouchPosition() const {
    return Platform::Engine::Current().Input().PointerPosition();
}

float TouchData::TouchDurationScaled() const {
    return static_cast<float>(Platform::Time::GameTime()) - _touchTimeScaled;
}

float TouchData::TouchDurationUnscaled() const {
    return static_cast<float>(Platform::Time::RealTime()) - _touchTimeUnscaled;
}

}  // namespace Core
