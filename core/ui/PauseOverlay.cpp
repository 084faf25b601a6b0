/*
 * Checks the pause service after each frame and switches the panel to match, while the resume
 * button clears the player's own pause.
 */
#include "core/ui/PauseOverlay.h"

#include "core/runtime/pause/GamePause.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::PauseOverlay);

namespace Core::UI {

void PauseOverlay::OnStart() {
    if (!_panel) throw std::runtime_error("PauseOverlay: no _panel on " + GetObject().Path());
    Platform::Button* button = _resumeButton.Get();
    if (!button) throw std::runtime_error("PauseOverlay: no _resumeButton on " + GetObject().Path());
    button->OnClick.Subscribe(this, &PauseOverlay::Resume);
    _isListening = true;
}

void PauseOverlay::OnAfterFrame() {
    Platform::SceneObject* panel = _panel.Get();
    if (!panel) return;
    const GamePause* pause = GamePause::Current();
    // Without a pause service the game counts as running, so the panel is hidden.
    const bool paused = pause && pause->IsPaused();
    // SetActive is called only when the state differs, not every frame.
    if (panel->ActiveSelf() != paused) panel->SetActive(paused);
}

void PauseOverlay::OnDestroy() {
    // False when OnStart never ran or threw, so there is no subscription to remove.
    if (!_isListening) return;
    if (Platform::Button* button = _resumeButton.Get()) button->OnClick.Unsubscribe(this, &PauseOverlay::Resume);
}

void PauseOverlay::Resume() {
    if (GamePause* pause = GamePause::Current()) pause->SetPausedByPlayer(false);
}

}  // namespace Core::UI
