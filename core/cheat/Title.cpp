/*
 * Writes a heading's text to its label; with no label set it throws and names the object's path,
 * whereas GetTitle returns an empty string.
 */
#include "core/cheat/Title.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Cheat::Title);

namespace Core::Cheat {

void Title::Reflect(Platform::TypeBuilder& b) {
    CheatMenuElement::Reflect(b);
    b.Field("_title", &Title::_title);
}

void Title::SetTitle(const std::string& title) {
    if (!_title) throw std::runtime_error("Cheat::Title: no label (_title) on " + GetObject().Path());
    _title->SetText(title);
}

}  // namespace Core::Cheat
