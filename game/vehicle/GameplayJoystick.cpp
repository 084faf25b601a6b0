#include "game/vehicle/GameplayJoystick.h"

#include "game/vehicle/Joystick.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

Joystick* FindGameplayJoystick() {
    for (const auto& scene : Platform::Engine::Current().Scenes()) {
        if (!scene->IsLoaded()) continue;
        for (Platform::Transform* root : scene->Roots())
            if (Joystick* joystick = root->GetObject().GetComponentInChildren<Joystick>(true)) return joystick;
    }
    return nullptr;
}

}  // namespace Crushline
