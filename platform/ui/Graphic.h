// Graphic: the base of UI elements that draw (images, text). It has a colour, a tint set by its
// controls (a button's pressed colour), and a switch for taking pointer hits.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace Platform {

class Graphic : public Component {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba c) { _color = c; }
    /// Alpha of the colour.
    [[nodiscard]] float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    /// A multiplier applied on top of the colour by controls; white by default. Not authored.
    [[nodiscard]] Rgba Tint() const { return _tint; }
    void SetTint(Rgba t) { _tint = t; }
    /// Whether the element can be the target of a pointer hit.
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    /// The rectangle on the same object, or null.
    [[nodiscard]] UiRect* Rect() const { return GetComponent<UiRect>(); }

    /// Appends this element's quads for its pixel box; `alpha` is the groups' combined alpha and
    /// `pixelsPerUnit` the canvas scale.
    virtual void Emit(UiDrawList& out, const UiBox& pixelBox, float alpha, float pixelsPerUnit) const = 0;

protected:
    [[nodiscard]] Rgba DrawColor(float alpha) const {
        Rgba c = _color * _tint;
        c.a *= alpha;
        return c;
    }

private:
    Rgba _color = Rgba::White();
    Rgba _tint = Rgba::White();
    bool _raycastTarget = true;
};

}  // namespace Platform
