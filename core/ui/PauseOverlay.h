// PauseOverlay: tells the player the game is paused. While the pause service holds time (the P key,
// or the window away), a dimmed panel reads "PAUSED"; a tap on it ends the player's own pause.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"

namespace Core::UI {

class PauseOverlay : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_panel", &PauseOverlay::_panel).Field("_resumeButton", &PauseOverlay::_resumeButton);
    }

    /// Subscribes to the resume button; a missing panel or button is an authoring fault and throws.
    void OnStart() override;
    /// Shows the panel exactly while the game is paused (after all per-frame work, so the frame
    /// that pauses draws it).
    void OnAfterFrame() override;
    void OnDestroy() override;

    /// Ends the player's pause; a pause for the window being away lasts until it comes back.
    void Resume();

    /// Tests and code-built screens.
    void EditorSetup(Platform::SceneObject* panel, Platform::Button* resumeButton) {
        _panel = panel;
        _resumeButton = resumeButton;
    }

private:
    Platform::Ref<Platform::SceneObject> _panel;
    Platform::Ref<Platform::Button> _resumeButton;
    bool _isListening = false;
};

}  // namespace Core::UI
