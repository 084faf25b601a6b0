#include "game/screens/NextLevelConfirmPopup.h"

#include "game/world/WorldManager.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::NextLevelConfirmPopup);

namespace Crushline {

void NextLevelConfirmPopup::Init() {
    Popup::Init();
    Platform::Button* ok = _okButton.Get();
    Platform::Button* no = _noButton.Get();
    if (!ok || !no) throw std::runtime_error("NextLevelConfirmPopup: no OK or No button on " + GetObject().Path());
    ok->OnClick.Subscribe(this, &NextLevelConfirmPopup::Confirm);
    no->OnClick.Subscribe(this, &NextLevelConfirmPopup::Decline);
}

void NextLevelConfirmPopup::Show(bool isInst) {
    _isConfirmed = false;
    Popup::Show(isInst);
}

void NextLevelConfirmPopup::Confirm() {
    // The group turns non-interactable below, but a second click may already be on its way in the
    // same frame, and a slide ending later would turn the group interactable again.
    if (_isConfirmed) return;
    _isConfirmed = true;
    WorldManager* world = WorldManager::Instance();
    if (!world) throw std::runtime_error("NextLevelConfirmPopup: no world to change the level");
    world->NextLevel();
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(false);
}

void NextLevelConfirmPopup::Decline() {
    Hide(false);
}

}  // namespace Crushline
