// ProgressBarWithSegments: a bar of equal segments, one per step (the levels of an upgrade), of
// which those up to a value are lit. The segments are cloned from a template when the bar is
// initialised and share the parent's width from left to right, `_spacing` canvas units apart.
#pragma once

#include "game/screens/SegmentProgrssBar.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace Crushline {

class ProgressBarWithSegments : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Makes segmentsCount segments under the segments parent, all dark at once. Segments of an
    /// earlier Init are destroyed. Throws when the template or the parent is not authored.
    void Init(int segmentsCount);
    /// Lights (animated) every segment whose index is at most value and darkens the others: with an
    /// upgrade's level index, none before the first purchase and all at the maximum.
    void SetValue(int value);

    [[nodiscard]] const std::vector<Platform::Ref<SegmentProgrssBar>>& Segments() const { return _segments; }
    /// Authoring and tests.
    void EditorSetup(Platform::Ref<SegmentProgrssBar> segmentTemplate, Platform::Ref<Platform::UiRect> segmentsParent) {
        _segmentTemplate = segmentTemplate;
        _segmentsParent = segmentsParent;
    }

private:
    Platform::Ref<SegmentProgrssBar> _segmentTemplate;
    Platform::Ref<Platform::UiRect> _segmentsParent;
    float _spacing = 8.f;
    std::vector<Platform::Ref<SegmentProgrssBar>> _segments;
};

}  // namespace Crushline
