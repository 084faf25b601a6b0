/*
 * Drives one buff's icon and fill bar. Setup prepares the widget and hangs it under the gameplay
 * page, then UpdateTimer is called with the remaining share as the buff runs.
 */
#include "game/screens/BoosterTimerElement.h"

#include "core/ui/UiManager.h"
#include "game/screens/GameplayPage.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::BoosterTimerElement);

namespace Crushline {

void BoosterTimerElement::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_fill", &BoosterTimerElement::_fill).Field("_icon", &BoosterTimerElement::_icon);
}

// The element is pooled, so icon, parent, scale and fill are all set afresh here to replace what
// an earlier buff left behind.
void BoosterTimerElement::Setup(const Platform::Sprite& icon) {
    if (Platform::Image* image = _icon.Get()) image->SetSprite(icon);
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    auto* page = ui ? ui->GetPage<GameplayPage>(Core::PageName::GameplayPage) : nullptr;
    Platform::UiRect* parent = page ? page->BoostersParent() : nullptr;
    // A page that exists but has no booster area throws as well.
    if (!parent) throw std::runtime_error("BoosterTimerElement: no gameplay page with a booster area for " + Path());
    Platform::Transform& t = GetTransform();
    t.SetParent(&parent->GetTransform(), false);
    t.SetLocalScale({1, 1, 1});
    UpdateTimer(1.f);
}

void BoosterTimerElement::UpdateTimer(float percent) {
    // A share of 0.25 leaves a quarter of the bar filled.
    if (Platform::Image* fill = _fill.Get()) fill->SetFillAmount(percent);
}

}  // namespace Crushline
