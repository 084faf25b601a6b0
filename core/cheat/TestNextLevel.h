// TestNextLevel: a debug button that skips to the next level: the saved level rises by one and
// the level order loads the next level scene at once, in single mode.
#pragma once

#include "platform/object/Component.h"

namespace Core {

class TestNextLevel : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Subscribes to the click of the UI button on the same object (throws when there is none).
    void OnStart() override;

private:
    void OnClicked();
};

}  // namespace Core
