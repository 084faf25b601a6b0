/*
 * Stacks children by rewriting their anchors, size delta and anchored position, which their next
 * placement then reads. A running y measures the distance down from the top edge. The group's own
 * rectangle is not resized; the needed height is just returned.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/object/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiRect.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::VerticalLayoutGroup);

void VerticalLayoutGroup::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_padding", &VerticalLayoutGroup::_padding)
        .Field("_spacing", &VerticalLayoutGroup::_spacing)
        .Field("_controlChildWidth", &VerticalLayoutGroup::_controlChildWidth);
}

float VerticalLayoutGroup::ApplyLayout() const {
    const UiRect* own = GetComponent<UiRect>();
    return ApplyLayout(own ? own->ComputePlacement() : UiRect::Placement{});
}

float VerticalLayoutGroup::ApplyLayout(const UiRect::Placement& ownPlacement) const {
    const Vec2 size = ownPlacement.Local.Size();
    const float innerWidth = size.x - _padding.x - _padding.y;
    float y = _padding.z;  // distance from the top edge
    bool first = true;
    for (Transform* child : GetTransform().Children()) {
        SceneObject& o = child->GetObject();
        if (!o.ActiveSelf()) continue;
        UiRect* r = o.GetComponent<UiRect>();
        if (!r) continue;
        const LayoutElement* le = o.GetComponent<LayoutElement>();
        if (le && le->Enabled() && le->IgnoreLayout()) continue;
        // Spacing goes between children that take part; skipped ones leave no gap.
        if (!first) y += _spacing;
        first = false;
        // Anchored to the top-left corner, so the child's offsets below are from that corner.
        const Vec2 oldSize = r->PlaceIn(ownPlacement).Local.Size();
        // A negative preferred size means none is set. The old size then carries over, and since
        // both anchors end up on one point, later passes read the same size back.
        float height = (le && le->Enabled() && le->PreferredHeight() >= 0) ? le->PreferredHeight() : oldSize.y;
        float width = oldSize.x;
        if (_controlChildWidth)
            width = innerWidth;
        else if (le && le->Enabled() && le->PreferredWidth() >= 0)
            width = le->PreferredWidth();
        r->SetAnchors({0, 1}, {0, 1});
        r->SetSizeDelta({width, height});
        const Vec2 pivot = r->Pivot();
        // With left padding 10, top padding 20, spacing 5 and 100x40 children with centred pivots,
        // the first lands at (60,-40) and the second at (60,-85).
        r->SetAnchoredPosition({_padding.x + width * pivot.x, -(y + height * (1.f - pivot.y))});
        y += height;
    }
    return y + _padding.w;
}

}  // namespace Platform
