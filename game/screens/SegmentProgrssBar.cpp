/*
 * Passes a lit or dark request to the segment's fader, and throws with the object's path rather
 * than ignoring a missing fader.
 */
#include "game/screens/SegmentProgrssBar.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::SegmentProgrssBar);

namespace Crushline {

void SegmentProgrssBar::SetActive(bool isActive, bool isInst) {
    Core::UI::UiFader* fader = _fader.Get();
    if (!fader) throw std::runtime_error("SegmentProgrssBar: no fader on " + GetObject().Path());
    fader->SetActive(isActive, isInst);
}

}  // namespace Crushline
