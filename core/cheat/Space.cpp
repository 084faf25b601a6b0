/*
 * Keeps the gap only in the layout element's preferred height: the setter writes it there and the
 * getter reads it back.
 */
#include "core/cheat/Space.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Cheat::Space);

namespace Core::Cheat {

void Space::Reflect(Platform::TypeBuilder& b) {
    CheatMenuElement::Reflect(b);
    b.Field("_layoutElement", &Space::_layoutElement);
}

void Space::SetSpace(float space) {
    if (!_layoutElement)
        throw std::runtime_error("Cheat::Space: no layout element (_layoutElement) on " + GetObject().Path());
    _layoutElement->SetPreferredHeight(space);
}

// Without a layout element this returns 0 where SetSpace throws, so 0 can also mean an unset
// reference.
float Space::GetSpace() const {
    return _layoutElement ? _layoutElement->PreferredHeight() : 0.f;
}

}  // namespace Core::Cheat
