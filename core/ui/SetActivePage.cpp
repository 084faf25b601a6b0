/*
 * Switches the scene object on before Page::Show and off before Page::Hide, so the base step runs
 * with the new active state.
 */
#include "core/ui/SetActivePage.h"

#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Core::UI::SetActivePage);

namespace Core::UI {

void SetActivePage::Show(bool isInst) {
    GetObject().SetActive(true);
    Page::Show(isInst);
}

void SetActivePage::Hide(bool isInst) {
    GetObject().SetActive(false);
    if (Platform::Canvas* c = _canvas.Get()) c->SetEnabled(false);
    Page::Hide(isInst);
}

}  // namespace Core::UI
