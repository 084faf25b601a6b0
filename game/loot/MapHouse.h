// MapHouse: the house on the start platform that leads to the next level. While the level's
// progression keeps the next level closed it shows a shut padlock and entering does nothing; once
// open, the padlock's shackle is mirrored open and entering asks whether to go on.
#pragma once

#include "game/loot/PlatformHouse.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace Crushline {

class LevelProgression;

class MapHouse : public PlatformHouse {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        PlatformHouse::Reflect(b);
        b.Field("_lockerUp", &MapHouse::_lockerUp).Field("_lockedOnly", &MapHouse::_lockedOnly);
    }

    /// Opens or closes the way to the next level: the shackle is mirrored (x scale -1) while open,
    /// and the locked-only object (a barrier) shows only while closed. Opening while the vehicle is
    /// inside asks the question at once (once per opening).
    void SetNextLevelUnlocked(bool isUlocked);
    [[nodiscard]] bool IsNextLevelUnlocked() const { return _isNextLevelUnlocked; }

    /// The vehicle drove in: the next-level question slides in when the next level is open.
    void Enter();
    /// The vehicle drove out: the question slides out, whether it was shown or not.
    void Exit();

    /// Enter and Exit follow the first entry and the last exit; the lock follows the world's level
    /// progression from now on, starting from its current state.
    void OnStart() override;
    void OnDestroy() override;

    /// Tests and code-built worlds.
    void EditorSetup(Platform::SpriteRenderer* lockerUp, Platform::SceneObject* lockedOnly) {
        _lockerUp = lockerUp;
        _lockedOnly = lockedOnly;
    }

private:
    Platform::Ref<Platform::SpriteRenderer> _lockerUp;
    Platform::Ref<Platform::SceneObject> _lockedOnly;
    bool _isNextLevelUnlocked = false;
    Platform::Ref<LevelProgression> _progression;
};

}  // namespace Crushline
