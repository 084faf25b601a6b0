// SetActivePage: a page that appears and vanishes at once by activating and deactivating its
// scene object, whatever the instant flag (which is only passed on to the events).
#pragma once

#include "core/ui/Page.h"

namespace Core::UI {

class SetActivePage : public Page {
public:
    static void Reflect(Platform::TypeBuilder& b) { Page::Reflect(b); }

    void Show(bool isInst) override;
    void Hide(bool isInst) override;
};

}  // namespace Core::UI
