#include "core/ui/Page.h"

#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Core::UI::Page);

namespace Core::UI {

void Page::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_pageName", &Page::_pageName).Field("_pageType", &Page::_pageType);
}

bool Page::IsVisible() const {
    const Platform::Canvas* canvas = _canvas.Get();
    return canvas ? canvas->IsActiveAndEnabled() : GetObject().ActiveInHierarchy();
}

void Page::Init() {
    _canvas = GetComponent<Platform::Canvas>();
}

void Page::Show(bool isInst) {
    OnPageActiveChanged(true, isInst);
    OnShowed(this, _pageType, isInst);
    if (Platform::Canvas* c = _canvas.Get()) c->SetEnabled(true);
}

void Page::Hide(bool isInst) {
    OnPageActiveChanged(false, isInst);
    OnHidden(this, _pageType, isInst);
    // An animated hide leaves the canvas on; the animated page kinds switch it off when they end.
    if (isInst)
        if (Platform::Canvas* c = _canvas.Get()) c->SetEnabled(false);
}

}  // namespace Core::UI
