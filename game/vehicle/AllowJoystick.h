// AllowJoystick: a UI area on which a touch must begin for the joystick to follow it. A press on
// any such area sets the shared IsAllowed flag; every release clears it, so each touch earns it anew.
#pragma once

#include "core/input/TouchData.h"

#include "platform/object/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Crushline {

class AllowJoystick : public Platform::Component, public Platform::IPointerDownHandler {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Shared by every area: the current touch began on one of them.
    static inline bool IsAllowed = false;

    void OnStart() override;
    void OnDestroy() override;
    void OnPointerDown(const Platform::PointerEventData& data) override;

private:
    void TouchReleased(const Core::TouchData& touchData);
    bool _subscribed = false;
};

}  // namespace Crushline
