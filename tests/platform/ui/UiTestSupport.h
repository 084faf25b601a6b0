// Small builders for UI trees in tests: a root canvas on the headless screen and rectangles under it.
#pragma once

#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace Testing {

/// A screen-overlay canvas with the default 1080 x 1920 reference resolution.
inline Platform::Canvas& MakeCanvas(const std::string& name = "Canvas") {
    return Platform::SceneObject::Create(name).AddComponent<Platform::Canvas>();
}

/// A rectangle under `parent` with the given anchors, pivot, anchored position and size delta.
inline Platform::UiRect& MakeRect(Platform::UiRect& parent, const std::string& name, Platform::Vec2 anchorMin,
                                  Platform::Vec2 anchorMax, Platform::Vec2 pivot, Platform::Vec2 position,
                                  Platform::Vec2 sizeDelta) {
    Platform::SceneObject& o = Platform::SceneObject::Create(name, &parent.GetTransform());
    auto& r = o.AddComponent<Platform::UiRect>();
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(sizeDelta);
    return r;
}

/// A centred rectangle of the given size with an image on it.
inline Platform::Image& MakeImage(Platform::UiRect& parent, const std::string& name, Platform::Vec2 position,
                                  Platform::Vec2 size) {
    Platform::UiRect& r = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return r.GetObject().AddComponent<Platform::Image>();
}

}  // namespace Testing
