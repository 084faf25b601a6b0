// VerticalLayoutGroup: stacks the active children of its object from the top down, with padding
// and spacing. Each child takes its layout element's preferred height (else its own height) and,
// when the group controls widths, the group's inner width. The UI applies it before every layout
// query of a frame (hit test, drawing); ApplyLayout() does it at once.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/ui/UiRect.h"

namespace Platform {

class VerticalLayoutGroup : public Component {
public:
    static void Reflect(TypeBuilder& b);

    /// Left, right, top, bottom padding in canvas units.
    [[nodiscard]] Vec4 Padding() const { return _padding; }
    void SetPadding(Vec4 p) { _padding = p; }
    [[nodiscard]] float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    [[nodiscard]] bool ControlChildWidth() const { return _controlChildWidth; }
    void SetControlChildWidth(bool on) { _controlChildWidth = on; }

    /// Places the children now. Returns the height they take, padding included.
    float ApplyLayout() const;
    /// The same, given this element's own placement (the UI's walk knows it already).
    float ApplyLayout(const UiRect::Placement& own) const;

private:
    Vec4 _padding{0, 0, 0, 0};
    float _spacing = 0.f;
    bool _controlChildWidth = true;
};

}  // namespace Platform
