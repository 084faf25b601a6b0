// WorldManager: the root of play in the world scene. It holds the world's main objects, starts
// them on its first frame, makes the world scene the active scene and loads the first level; a
// level reports back when its scene is in, and NextLevel swaps the level behind a black screen.
// One instance per world scene (not kept across scene loads); a second removes its own object.
#pragma once

#include "game/loot/MoneyDropper.h"
#include "game/loot/StartPlatform.h"
#include "game/vehicle/CameraController.h"
#include "game/vehicle/Player.h"
#include "game/world/DiractionalLight.h"
#include "game/world/LevelProgression.h"
#include "game/zombies/PhysicsMaterialsContainer.h"
#include "platform/loop/Event.h"
#include "platform/loop/Routine.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Crushline {

class WorldManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The live world root, or null.
    [[nodiscard]] static WorldManager* Instance();

    [[nodiscard]] Crushline::Player* Player() const { return _player.Get(); }
    [[nodiscard]] Crushline::CameraController* CameraController() const { return _cameraController.Get(); }
    [[nodiscard]] Crushline::DiractionalLight* DiractionalLight() const { return _diractionalLight.Get(); }
    [[nodiscard]] Crushline::StartPlatform* StartPlatform() const { return _startPlatform.Get(); }
    [[nodiscard]] Crushline::LevelProgression* LevelProgression() const { return _levelProgression.Get(); }
    [[nodiscard]] Crushline::MoneyDropper* MoneyDropper() const { return _moneyDropper.Get(); }
    [[nodiscard]] Crushline::PhysicsMaterialsContainer* PhysicsMaterialsContainer() const {
        return _physicsMaterialsContainer.Get();
    }

    /// Raised once when the world starts and at every level change, after the new level scene has
    /// been requested.
    Platform::Event<> OnChangedLevel;

    /// Called by the level when its scene is registered: the first time the loading screen goes,
    /// later the black screen fades out.
    void LevelLoaded();
    /// The player confirmed the next level: the saved level rises at once, the black screen fades
    /// in, then the level scene is swapped and the start screen shown. A call while a change is
    /// under way (until the next level reports loaded) is ignored, so a level is never skipped.
    void NextLevel();
    /// True from NextLevel until the next level reports loaded.
    [[nodiscard]] bool IsChangingLevel() const { return _isChangingLevel; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Platform::Routine WaitSceneLoaded();
    void ChangeLevelBehindBlackScreen();

    Platform::Ref<Crushline::Player> _player;
    Platform::Ref<Crushline::CameraController> _cameraController;
    Platform::Ref<Crushline::DiractionalLight> _diractionalLight;
    Platform::Ref<Crushline::StartPlatform> _startPlatform;
    Platform::Ref<Crushline::LevelProgression> _levelProgression;
    Platform::Ref<Crushline::MoneyDropper> _moneyDropper;
    Platform::Ref<Crushline::PhysicsMaterialsContainer> _physicsMaterialsContainer;
    bool _isDuplicate = false;
    bool _isChangingLevel = false;
};

}  // namespace Crushline
