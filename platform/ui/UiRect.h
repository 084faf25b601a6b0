// UiRect: the rectangle of a UI element inside its parent rectangle, from anchors (fractions of
// the parent), a pivot (fraction of its own size), an anchored position (pivot offset from the
// anchor point) and a size delta (size beyond the anchors' span), in canvas units. The object's
// local scale (x, y) scales the rectangle about its pivot, and the rotation of its local Z axis
// turns it (drawn and hit-tested) about the pivot, children with it. Computed on demand, headless.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

#include <array>

namespace Platform {

class Canvas;

/// An axis-aligned box.
struct UiBox {
    Vec2 Min{0, 0};
    Vec2 Max{0, 0};
    [[nodiscard]] Vec2 Size() const { return Max - Min; }
    [[nodiscard]] Vec2 Center() const { return (Min + Max) * 0.5f; }
    /// Edges count as inside.
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
};

class UiRect : public Component {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] Vec2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] Vec2 AnchorMax() const { return _anchorMax; }
    [[nodiscard]] Vec2 Pivot() const { return _pivot; }
    [[nodiscard]] Vec2 AnchoredPosition() const { return _anchoredPosition; }
    [[nodiscard]] Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    /// Sets both anchors.
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vec2 v) { _pivot = v; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }

    /// The rectangle's size in canvas units (anchor span plus size delta, before scale).
    [[nodiscard]] Vec2 Size() const;
    /// Sets the size delta so that Size() becomes `size` with the present anchors.
    void SetSize(Vec2 size);

    /// The rectangle in canvas units, origin at the root canvas's bottom-left, scales applied.
    [[nodiscard]] UiBox CanvasBox() const;
    /// The rectangle in screen pixels, origin bottom-left.
    [[nodiscard]] UiBox ScreenBox() const;
    /// The four corners in screen pixels, turned as drawn: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vec2, 4> WorldCorners() const;
    /// The pivot point in screen pixels, origin bottom-left (where the element "is" on screen).
    [[nodiscard]] Vec2 ScreenPosition() const;
    /// Moves the element (through its anchored position) so that its pivot lands on these screen
    /// pixels; nothing happens when a scale of 0 above it makes that impossible. Returns where the
    /// pivot now is (what ScreenPosition() reads; rounding may leave it a hair off `pixels`).
    Vec2 SetScreenPosition(Vec2 pixels);
    /// The nearest enabled root canvas above (or on) this element, or null.
    [[nodiscard]] Canvas* RootCanvas() const;

    /// The rectangle in the parent's unscaled space, and the map from this element's space to canvas
    /// units: first scale and offset (the unturned box), then the turn of the element and its parents.
    struct Placement {
        UiBox Local;
        Vec2 Scale{1, 1};
        Vec2 Offset{0, 0};
        /// The turn: a point p of the unturned canvas box is drawn at rotate(p, Angle) + Shift.
        float Angle = 0.f;  // radians, counter-clockwise
        Vec2 Shift{0, 0};
        [[nodiscard]] UiBox ToCanvas() const { return {Local.Min * Scale + Offset, Local.Max * Scale + Offset}; }
        [[nodiscard]] bool IsTurned() const { return Angle != 0.f || Shift != Vec2{0, 0}; }
        [[nodiscard]] Vec2 Turn(Vec2 p) const;
    };
    /// This element's placement given its parent's (used by the layout walk to avoid repeated climbs).
    [[nodiscard]] Placement PlaceIn(const Placement& parent) const;
    /// This element's placement, climbing to the root canvas.
    [[nodiscard]] Placement ComputePlacement() const;

private:
    // This element as a root canvas, or null.
    [[nodiscard]] const Canvas* AsRootCanvas() const;
    // The placement's box in screen pixels through the root canvas's scale and area.
    [[nodiscard]] static UiBox ScreenBoxOf(const Placement& placement, const Canvas* root);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
};

}  // namespace Platform
