/*
 * Measures a stack of children and writes the sum to the object that holds them. The children's
 * heights are read as they stand and not recomputed, so nested stacks must be fitted from the
 * inside out.
 */
#include "core/cheat/CheatLayout.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Core::Cheat {

namespace {
// Children that a vertical layout stacks: active, with a rectangle, not left out by their layout element.
bool IsStacked(const Platform::SceneObject& o) {
    if (!o.ActiveSelf() || !o.GetComponent<Platform::UiRect>()) return false;
    const Platform::LayoutElement* le = o.GetComponent<Platform::LayoutElement>();
    return !(le && le->Enabled() && le->IgnoreLayout());
}
}  // namespace

float CheatLayout::HeightOf(const Platform::SceneObject& object) {
    // A negative preferred height counts as unset and falls through to the rectangle; zero is
    // taken as a real height.
    if (const Platform::LayoutElement* le = object.GetComponent<Platform::LayoutElement>();
        le && le->Enabled() && le->PreferredHeight() >= 0)
        return le->PreferredHeight();
    const Platform::UiRect* rect = object.GetComponent<Platform::UiRect>();
    return rect ? rect->Size().y : 0.f;
}

float CheatLayout::FitHeight(Platform::SceneObject& object) {
    const Platform::VerticalLayoutGroup* layout = object.GetComponent<Platform::VerticalLayoutGroup>();
    if (!layout) return HeightOf(object);
    float height = layout->Padding().z + layout->Padding().w;
    int stacked = 0;
    for (Platform::Transform* child : object.GetTransform().Children()) {
        const Platform::SceneObject& o = child->GetObject();
        if (!IsStacked(o)) continue;
        height += HeightOf(o);
        ++stacked;
    }
    // Gaps lie only between children: with padding 4 and 4, three children of 20 and spacing 2,
    // the height is 8 + 60 + 4 = 72.
    if (stacked > 1) height += layout->Spacing() * float(stacked - 1);
    if (Platform::LayoutElement* le = object.GetComponent<Platform::LayoutElement>())
        le->SetPreferredHeight(height);
    else if (Platform::UiRect* rect = object.GetComponent<Platform::UiRect>())
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    return height;
}

}  // namespace Core::Cheat
