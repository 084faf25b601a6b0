/*
 * Builds a row of cloned segments and lights them by index. Init must run before SetValue, which
 * otherwise finds no segments and does nothing. Positions come from anchors given as fractions of
 * the parent, so the row follows the parent's width.
 */
#include "game/screens/ProgressBarWithSegments.h"

#include "platform/object/SceneObject.h"

#include <algorithm>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::ProgressBarWithSegments);

namespace Crushline {

void ProgressBarWithSegments::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_segmentTemplate", &ProgressBarWithSegments::_segmentTemplate)
        .Field("_segmentsParent", &ProgressBarWithSegments::_segmentsParent)
        .Field("_spacing", &ProgressBarWithSegments::_spacing);
}

void ProgressBarWithSegments::Init(int segmentsCount) {
    const SegmentProgrssBar* segmentTemplate = _segmentTemplate.Get();
    if (!segmentTemplate)
        throw std::runtime_error("ProgressBarWithSegments: no segment template on " + GetObject().Path());
    Platform::UiRect* parent = _segmentsParent.Get();
    if (!parent) throw std::runtime_error("ProgressBarWithSegments: no segments parent on " + GetObject().Path());
    // Both references are checked above, so a throw for either leaves the old segments in place.
    for (const auto& old : _segments)
        if (SegmentProgrssBar* s = old.Get()) Platform::Destroy(s->GetObject());
    // A negative count is taken as 0 and gives an empty bar.
    _segments.assign(static_cast<size_t>(std::max(segmentsCount, 0)), nullptr);
    for (size_t i = 0; i < _segments.size(); ++i) {
        Platform::SceneObject& copy = Platform::Clone(segmentTemplate->GetObject(), &parent->GetTransform());
        SegmentProgrssBar* segment = copy.GetComponent<SegmentProgrssBar>();
        if (Platform::UiRect* rect = copy.GetComponent<Platform::UiRect>()) {
            const float n = static_cast<float>(_segments.size());
            // Segment i spans i/n to (i+1)/n of the parent: with four segments, segment 1 runs
            // from 0.25 to 0.5.
            rect->SetAnchorMin({static_cast<float>(i) / n, 0.f});
            rect->SetAnchorMax({static_cast<float>(i + 1) / n, 1.f});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({0.f, 0.f});
            // The negative size delta makes the segment narrower than its anchor span. With a
            // spacing of 8 and the centred pivot it loses 4 units on each side, which leaves 8
            // between neighbours.
            rect->SetSizeDelta({-_spacing, 0.f});
        }
        segment->SetActive(false, true);
        _segments[i] = segment;
    }
}

void ProgressBarWithSegments::SetValue(int value) {
    // The cast keeps the comparison signed: -1 lights nothing, whereas as an unsigned number it
    // would light everything. A value of 1 lights segments 0 and 1.
    for (size_t i = 0; i < _segments.size(); ++i)
        if (SegmentProgrssBar* segment = _segments[i].Get()) segment->SetActive(value >= static_cast<int>(i), false);
}

}  // namespace Crushline
