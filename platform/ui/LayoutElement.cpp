/*
 * Registers the layout element and reflects its preferred sizes and ignore flag; no layout is
 * worked out here.
 */
#include "platform/ui/LayoutElement.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::LayoutElement);

void LayoutElement::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_preferredHeight", &LayoutElement::_preferredHeight)
        .Field("_preferredWidth", &LayoutElement::_preferredWidth)
        .Field("_ignoreLayout", &LayoutElement::_ignoreLayout);
}

}  // namespace Platform
