// Space: an empty gap between cheat menu elements; its layout element's preferred height (canvas
// units) is the gap.
#pragma once

#include "core/cheat/CheatMenuElement.h"
#include "platform/object/Ref.h"
#include "platform/ui/LayoutElement.h"

namespace Core::Cheat {

class Space : public CheatMenuElement {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Sets the gap's height in canvas units.
    void SetSpace(float space);
    /// The gap's height in canvas units.
    [[nodiscard]] float GetSpace() const;

private:
    Platform::Ref<Platform::LayoutElement> _layoutElement;
};

}  // namespace Core::Cheat
