#include "platform/input/InputState.h"

#include <algorithm>

namespace Platform {

void InputState::QueuePointerDown(Vec2 position, PointerButton button) {
    _queue.push_back({Queued::Kind::Down, position, button, {}});
}
void InputState::QueuePointerMove(Vec2 position) { _queue.push_back({Queued::Kind::Move, position, {}, {}}); }
void InputState::QueuePointerUp(Vec2 position, PointerButton button) {
    _queue.push_back({Queued::Kind::Up, position, button, {}});
}
void InputState::QueueKeyDown(std::string_view keyName) {
    _queue.push_back({Queued::Kind::KeyDown, {}, {}, std::string(keyName)});
}
void InputState::QueueKeyUp(std::string_view keyName) {
    _queue.push_back({Queued::Kind::KeyUp, {}, {}, std::string(keyName)});
}

void InputState::Sample() {
    _wentDown = _wentUp = _secondaryWentDown = false;
    _keysDown.clear();
    for (const Queued& e : _queue) {
        switch (e.Type) {
            case Queued::Kind::Down:
                if (e.Button == PointerButton::Primary) {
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
                if (!KeyHeld(e.Key)) _keysHeld.push_back(e.Key);
                break;
            case Queued::Kind::KeyUp:
                _keysHeld.erase(std::remove(_keysHeld.begin(), _keysHeld.end(), e.Key), _keysHeld.end());
                break;
        }
    }
    _queue.clear();
}

bool InputState::KeyWentDown(std::string_view keyName) const {
    return std::find(_keysDown.begin(), _keysDown.end(), keyName) != _keysDown.end();
}

bool InputState::KeyHeld(std::string_view keyName) const {
    return std::find(_keysHeld.begin(), _keysHeld.end(), keyName) != _keysHeld.end();
}

}  // namespace Platform
