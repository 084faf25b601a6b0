// SegmentProgrssBar: one segment of a segmented bar, lit or dark through its fader.
#pragma once

#include "core/ui/UiFader.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Crushline {

class SegmentProgrssBar : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_fader", &SegmentProgrssBar::_fader);
    }

    /// Lights the segment (isActive) or darkens it, at once (isInst) or by the fader's fade.
    /// Throws naming the segment when no fader is authored.
    void SetActive(bool isActive, bool isInst);

    [[nodiscard]] Core::UI::UiFader* Fader() const { return _fader.Get(); }
    /// Authoring and tests.
    void EditorSetup(Platform::Ref<Core::UI::UiFader> fader) { _fader = fader; }

private:
    Platform::Ref<Core::UI::UiFader> _fader;
};

}  // namespace Crushline
