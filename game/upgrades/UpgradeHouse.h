// UpgradeHouse: the house of the start platform where upgrades are bought. When the vehicle drives
// in, the car parks at the house's point, the camera turns to the vehicle, the level progress bar
// and the cargo counter fade out and, half a second later, the upgrade popup slides in. However the
// popup is hidden, the vehicle is released, the camera returns and the widgets fade back in.
#pragma once

#include "core/ui/Page.h"
#include "game/loot/PlatformHouse.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/TutorialCursor.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class UpgradeHouse : public PlatformHouse {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The vehicle drove in: schedules the popup 0.5 s (game time) ahead, parks the car, switches
    /// the camera to the upgrade view, fades the heads-up widgets out and, once the upgrade hint
    /// has been given, clears the tutorial cursor.
    void Enter();

    /// Seconds between the vehicle's entry and the popup sliding in.
    static constexpr float PopupDelay = 0.5f;

    [[nodiscard]] Platform::SceneObject* CarPoint() const { return _carPoint.Get(); }
    [[nodiscard]] Core::UI::Page* UpgradePopup() const { return _upgradePopup.Get(); }

    /// Finds the popup and the gameplay page, and follows the house's entry and the popup's hide.
    void OnStart() override;
    void OnDestroy() override;

private:
    void PopupHidden(Core::UI::Page* page, Core::UI::PageType type, bool isInst);
    void FadeHud(bool isActive);

    Platform::Ref<Platform::SceneObject> _carPoint;
    Platform::Ref<Core::UI::Page> _upgradePopup;
    Platform::Ref<GameplayPage> _gameplayPage;
    Platform::Ref<TutorialCursor> _tutorialCursor;
    bool _subscribed = false;
};

}  // namespace Crushline
