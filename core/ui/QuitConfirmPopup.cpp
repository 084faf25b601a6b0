/*
 * Adds a quit button to the sliding popup; Init insists on the button, and a click leads to Quit
 * through a checked reference.
 */
#include "core/ui/QuitConfirmPopup.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::QuitConfirmPopup);

namespace Core::UI {

void QuitConfirmPopup::Reflect(Platform::TypeBuilder& b) {
    Popup::Reflect(b);
    b.Field("_quitButton", &QuitConfirmPopup::_quitButton);
}

void QuitConfirmPopup::Init() {
    Popup::Init();
    Platform::Button* button = _quitButton.Get();
    if (!button) throw std::runtime_error("QuitConfirmPopup: no quit button on " + GetObject().Path());
    (void)button->OnClick.Subscribe([self = Platform::Ref<QuitConfirmPopup>(this)] {
        if (QuitConfirmPopup* p = self.Get()) p->Quit();
    });
}

void QuitConfirmPopup::Quit() {
    // Saving comes before the quit request. A failed save is only logged, so the player can still
    // leave.
    if (!Platform::Prefs::Save()) Platform::Log::Warning("QuitConfirmPopup: the progress could not be saved");
    Platform::Engine::Current().RequestQuit();
}

}  // namespace Core::UI
