/*
 * Registers the base of drawn elements; the tint isn't reflected, unlike the colour.
 */
#include "platform/ui/Graphic.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Graphic);

void Graphic::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

}  // namespace Platform
