// Button: raises OnClick when a press and release land on it while it is interactable (its own
// flag and every canvas group above). Its target graphic is tinted: pressed while held, disabled
// while its own flag is off, normal otherwise; a canvas group that only holds taps leaves the tint.
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static void Reflect(TypeBuilder& b);

    /// Raised on a click of an interactable button.
    Event<> OnClick;
    /// Raised on a click of a button switched off by its own flag while its canvas groups would let
    /// it work (a price the player cannot pay yet): a refused tap that can be answered with a cue.
    Event<> OnRefusedClick;

    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Own flag, canvas groups, and the component active.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool IsPressed() const { return _pressed; }
    /// The graphic tinted by the button: the authored one, else the first graphic on its object.
    [[nodiscard]] Graphic* TargetGraphic() const;
    [[nodiscard]] Rgba PressedColor() const { return _pressedColor; }
    [[nodiscard]] Rgba DisabledColor() const { return _disabledColor; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void RefreshTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Rgba _normalColor = Rgba::White();
    Rgba _pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Rgba _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
};

}  // namespace Platform
