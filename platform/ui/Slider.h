// Slider: a horizontal value control of the UI. A press on it, and dragging while the press lasts,
// sets the value from the pointer's place along the slider's track; the fill image shows it as its
// fill amount and the handle sits at it, inside the track at both ends (its anchored x is set here).
// OnValueChanged is raised only when the value changes.
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiRect.h"

namespace Platform {

class Slider : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Reflect(TypeBuilder& b);

    /// Raised with the new value (0..1) after a change by the player or by SetValue.
    Event<float> OnValueChanged;

    /// The value, 0..1.
    [[nodiscard]] float Value() const { return _value; }
    /// Sets the value (clamped to 0..1); notify = false changes it silently (binding a stored value).
    void SetValue(float value, bool notify = true);
    [[nodiscard]] bool IsDragging() const { return _dragging; }
    /// The value a pointer at these screen pixels (origin bottom-left) gives: its place between the
    /// handle's centre at the track's left end and at its right end, clamped to 0..1.
    [[nodiscard]] float ValueAt(Vec2 pixels) const;

    /// Code-built sliders and tests: the track (the slider's own rectangle when null), fill and handle.
    void EditorSetup(UiRect* track, Image* fill, UiRect* handle);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Show();
    [[nodiscard]] UiRect* Track() const;

    float _value = 1.f;
    Ref<UiRect> _track;
    Ref<Image> _fill;
    Ref<UiRect> _handle;
    bool _dragging = false;
};

}  // namespace Platform
