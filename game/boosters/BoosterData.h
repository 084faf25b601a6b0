// BoosterData: what every booster asset says: its kind, whether a pick-up starts a timed buff or
// uses it once, the icon and title of the popup and the timer element, and the buff's length.
#pragma once

#include "game/boosters/BoosterEnums.h"
#include "game/world/SelectFileSctiptableObject.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Image.h"

#include <string>

namespace Crushline {

class BoosterData : public SelectFileSctiptableObject {
public:
    static void Reflect(Platform::TypeBuilder& b);

    Core::BoosterType BoosterType = Core::BoosterType::TNT;
    Core::BoosterInteractType BoosterInteractType = Core::BoosterInteractType::Buff;
    /// Shown in the popup and on the timer element.
    Platform::Sprite Icon;
    /// The popup's title.
    std::string TitleInUI = "It is BUFF!!";
    /// Seconds of game time a buff lasts.
    float BuffDuration = 10.f;
    /// Authoring only: the booster template this asset belongs to; nothing at run time reads it.
    Platform::Ref<Platform::SceneObject> BoosterTemplate;

    /// A buff must last a positive, finite time; only TNT may be used once (Placement).
    void Validate() override;
};

}  // namespace Crushline
