/*
 * Collects input events in a queue and turns them into one steady state per frame. The Queue
 * methods only append; Sample replays the queue in order, sets the flags that last one frame,
 * updates what is held and empties the queue. Touches go through ApplyTouch, which also lets one
 * finger drive the same primary pointer state that mouse events set. Readers therefore see no
 * change between two samples.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace Platform {

void InputState::QueuePointerDown(Vec2 position, PointerButton button) {
    _queue.push_back({Queued::Kind::Down, position, button, {}});
}
void InputState::QueuePointerMove(Vec2 position) {
    _queue.push_back({Queued::Kind::Move, position, {}, {}});
}
void InputState::QueuePointerUp(Vec2 position, PointerButton button) {
    _queue.push_back({Queued::Kind::Up, position, button, {}});
}
void InputState::QueueKeyDown(std::string_view keyName) {
    _queue.push_back({Queued::Kind::KeyDown, {}, {}, std::string(keyName)});
}
void InputState::QueueKeyUp(std::string_view keyName) {
    _queue.push_back({Queued::Kind::KeyUp, {}, {}, std::string(keyName)});
}

void InputState::QueueTouchDown(int64_t fingerId, Vec2 position) {
    Queued q{Queued::Kind::TouchDown, position, {}, {}};
    q.Finger = fingerId;
    _queue.push_back(std::move(q));
}
void InputState::QueueTouchMove(int64_t fingerId, Vec2 position) {
    Queued q{Queued::Kind::TouchMove, position, {}, {}};
    q.Finger = fingerId;
    _queue.push_back(std::move(q));
}
void InputState::QueueTouchUp(int64_t fingerId, Vec2 position) {
    Queued q{Queued::Kind::TouchUp, position, {}, {}};
    q.Finger = fingerId;
    _queue.push_back(std::move(q));
}

// The stick's value travels in the Position field of the queued event.
void InputState::QueueGamepadStick(Vec2 stick) {
    _queue.push_back({Queued::Kind::Stick, stick, {}, {}});
}

// The pointer refers into _touches, so it holds only until an element is added or removed.
Touch* InputState::FindTouch(int64_t id) {
    for (Touch& t : _touches)
        if (t.Id == id) return &t;
    return nullptr;
}

// Moves and ups of a finger that has no live entry are dropped. This covers fingers ignored at
// their down, which need no further bookkeeping.
void InputState::ApplyTouch(const Queued& e) {
    Touch* t = FindTouch(e.Finger);
    switch (e.Type) {
        case Queued::Kind::TouchDown:
            // An entry that ended earlier in the same sample may begin again; it is then reused
            // below, so an id is listed once.
            if (t && t->Phase != TouchPhase::Ended) return;  // a repeated down of a known finger
            // A finger becomes the pointer only when nothing holds the primary pointer, be it a
            // finger or a button. With multi-touch on, a further finger passes both branches and
            // is just listed.
            if (!_pointerFinger && !_held) {
                _pointerFinger = e.Finger;
                _wentDown = _held = true;
                _position = e.Position;
            } else if (!_multiTouch) {
                return;  // one pointer only: later fingers are ignored
            }
            if (t)
                *t = {e.Finger, e.Position, TouchPhase::Began};
            else
                _touches.push_back({e.Finger, e.Position, TouchPhase::Began});
            break;
        case Queued::Kind::TouchMove:
            if (!t || t->Phase == TouchPhase::Ended) return;
            t->Position = e.Position;
            // A finger that lands and moves within one sample stays Began, so readers do not miss
            // its start.
            if (t->Phase != TouchPhase::Began) t->Phase = TouchPhase::Moved;
            if (_pointerFinger == e.Finger) _position = e.Position;
            break;
        case Queued::Kind::TouchUp:
            if (!t || t->Phase == TouchPhase::Ended) return;
            t->Position = e.Position;
            // The entry stays listed until the next Sample, which lets readers see the end. A tap
            // that falls within one sample shows only as Ended, with both pointer flags set and
            // the pointer not held.
            t->Phase = TouchPhase::Ended;
            if (_pointerFinger == e.Finger) {
                // Fingers still on the screen do not take over the pointer; the next new finger
                // down can.
                _pointerFinger.reset();
                _wentUp = true;
                _held = false;
                _position = e.Position;
            }
            break;
        default:
            break;
    }
}

void InputState::QueueFocus(bool focused) {
    _queue.push_back({Queued::Kind::Focus, {}, {}, {}, 0, focused});
}

// Call once per frame before the state is read: a second call with an empty queue would clear the
// frame's went-down and went-up flags.
void InputState::Sample() {
    const bool focusBefore = _hasFocus;
    _wentDown = _wentUp = _secondaryWentDown = false;
    _keysDown.clear();
    // Touches that ended last frame go; the rest are stationary until an event says otherwise.
    std::erase_if(_touches, [](const Touch& t) { return t.Phase == TouchPhase::Ended; });
    // Set before the queue is replayed, so that a move or an up in this batch overrides it.
    for (Touch& t : _touches) t.Phase = TouchPhase::Stationary;
    for (const Queued& e : _queue) {
        switch (e.Type) {
            case Queued::Kind::Down:
                if (e.Button == PointerButton::Primary) {
                    // A down and an up in the same batch leave both flags set and _held false, so
                    // a quick click is not lost.
                    _wentDown = true;
                    _held = true;
                    _position = e.Position;
                } else {
                    _secondaryWentDown = true;
                    _secondaryHeld = true;
                }
                break;
            case Queued::Kind::Move:
                _position = e.Position;
                break;
            case Queued::Kind::Up:
                if (e.Button == PointerButton::Primary) {
                    _wentUp = true;
                    _held = false;
                    _position = e.Position;
                } else {
                    _secondaryHeld = false;
                }
                break;
            case Queued::Kind::KeyDown:
                _keysDown.push_back(e.Key);
                // _keysDown takes repeated downs as they come, while _keysHeld lists a name once.
                if (!KeyHeld(e.Key)) _keysHeld.push_back(e.Key);
                break;
            case Queued::Kind::KeyUp:
                _keysHeld.erase(std::remove(_keysHeld.begin(), _keysHeld.end(), e.Key), _keysHeld.end());
                break;
            case Queued::Kind::TouchDown:
            case Queued::Kind::TouchMove:
            case Queued::Kind::TouchUp:
                ApplyTouch(e);
                break;
            case Queued::Kind::Stick:
                _gamepadStick = e.Position;
                break;
            case Queued::Kind::Focus:
                if (e.Focused == _hasFocus) break;
                _hasFocus = e.Focused;
                // The key-up of a key held while focus went never arrives: let go of every key.
                if (!_hasFocus) _keysHeld.clear();
                break;
        }
    }
    // Compares the focus before and after the batch, so losing and regaining it within one sample
    // reports neither change. The keys held at the loss are released even then.
    _focusLost = focusBefore && !_hasFocus;
    _focusGained = !focusBefore && _hasFocus;
    _queue.clear();
}

bool InputState::KeyWentDown(std::string_view keyName) const {
    return std::find(_keysDown.begin(), _keysDown.end(), keyName) != _keysDown.end();
}

bool InputState::KeyHeld(std::string_view keyName) const {
    return std::find(_keysHeld.begin(), _keysHeld.end(), keyName) != _keysHeld.end();
}

}  // namespace Platform
