// BoosterTimerElement: the small pooled widget of one running buff on the gameplay screen: the
// booster's icon over a fill that empties as the buff runs out.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

namespace Crushline {

class BoosterTimerElement : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Shows icon, and puts the element under the gameplay page's booster area at scale 1, full.
    /// Throws when the UI has no gameplay page.
    void Setup(const Platform::Sprite& icon);
    /// The share of the buff left, 1 at the start falling to 0 (values outside are clamped).
    void UpdateTimer(float percent);

    [[nodiscard]] Platform::Image* Fill() const { return _fill.Get(); }
    [[nodiscard]] Platform::Image* IconImage() const { return _icon.Get(); }

private:
    Platform::Ref<Platform::Image> _fill;
    Platform::Ref<Platform::Image> _icon;
};

}  // namespace Crushline
