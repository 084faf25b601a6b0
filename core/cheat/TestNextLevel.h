// TestNextLevel: a debug button that skips to the next level. When the game has handed in its own
// level change (the world root does, so the UI and world scenes stay loaded) the button runs it;
// otherwise the saved level rises by one and the level order loads the next scene in single mode.
#pragma once

#include "platform/object/Component.h"

#include <functional>

namespace Core {

class TestNextLevel : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Subscribes to the click of the UI button on the same object (throws when there is none).
    void OnStart() override;

    /// The game's level change, run by every click instead of the single-mode load; empty to clear.
    /// The world root sets it while it lives.
    static void SetLevelChange(std::function<void()> levelChange);
    [[nodiscard]] static bool HasLevelChange();

private:
    void OnClicked();
};

}  // namespace Core
