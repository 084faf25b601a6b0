#include "platform/ui/Slider.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Slider);

void Slider::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_value", &Slider::_value)
        .Field("_track", &Slider::_track)
        .Field("_fill", &Slider::_fill)
        .Field("_handle", &Slider::_handle);
}

void Slider::EditorSetup(UiRect* track, Image* fill, UiRect* handle) {
    _track = track;
    _fill = fill;
    _handle = handle;
    Show();
}

UiRect* Slider::Track() const {
    if (UiRect* t = _track.Get()) return t;
    return GetComponent<UiRect>();
}

void Slider::SetValue(float value, bool notify) {
    value = std::clamp(value, 0.f, 1.f);
    const bool changed = value != _value;
    _value = value;
    Show();
    if (changed && notify) OnValueChanged.Raise(_value);
}

float Slider::ValueAt(Vec2 pixels) const {
    const UiRect* track = Track();
    if (!track) return _value;
    const UiBox box = track->ScreenBox();
    // The handle's centre travels between the track's ends less half the handle at each end, so a
    // press on the handle keeps the value it shows.
    float inset = 0.f;
    if (const UiRect* handle = _handle.Get()) inset = handle->ScreenBox().Size().x / 2;
    const float travel = box.Max.x - box.Min.x - 2 * inset;
    if (travel <= 0.f) return _value;
    return std::clamp((pixels.x - box.Min.x - inset) / travel, 0.f, 1.f);
}

void Slider::Show() {
    if (Image* fill = _fill.Get()) fill->SetFillAmount(_value);
    if (UiRect* handle = _handle.Get()) {
        // Anchored at the value, then moved back by its own width times the value (less its pivot),
        // so that it sits inside the track at both ends instead of half past them.
        handle->SetAnchors({_value, handle->AnchorMin().y}, {_value, handle->AnchorMax().y});
        const float width = handle->Size().x;
        handle->SetAnchoredPosition({(handle->Pivot().x - _value) * width, handle->AnchoredPosition().y});
    }
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !CanvasGroup::Of(GetObject()).Interactable) return;
    _dragging = true;
    SetValue(ValueAt(data.Position));
}

void Slider::OnPointerUp(const PointerEventData& data) {
    if (!_dragging) return;
    _dragging = false;
    SetValue(ValueAt(data.Position));
}

void Slider::OnFrame() {
    if (!_dragging) return;
    const InputState& input = Engine::Current().Input();
    if (!input.PointerHeld()) {
        _dragging = false;
        return;
    }
    SetValue(ValueAt(input.PointerPosition()));
}

void Slider::OnDisable() {
    _dragging = false;
}

}  // namespace Platform
