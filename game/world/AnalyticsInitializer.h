// AnalyticsInitializer: the boot's service loader for analytics. It clones the analytics manager
// and holds the boot until the publisher services report that they are ready.
#pragma once

#include "core/runtime/boot/ServiceInitializer.h"
#include "game/world/AnalyticsManager.h"

#include "platform/loop/Event.h"

namespace Crushline {

class AnalyticsInitializer : public Core::ServiceInitializer {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        ServiceInitializer::Reflect(b);
        b.Field("_controllerTemplate", &AnalyticsInitializer::_controllerTemplate);
    }

    /// Clones the manager template, then starts the publisher services and waits for them.
    void StartLoad() override;
    /// True once the publisher services have initialised.
    [[nodiscard]] bool IsLoaded() override { return _tidewellInitialized; }

    /// The manager template cloned by StartLoad (authored; tests set it in code).
    void SetControllerTemplate(Platform::Ref<AnalyticsManager> manager) { _controllerTemplate = manager; }

    void OnDestroy() override;

private:
    void OnPublisherInitialized();

    Platform::Ref<AnalyticsManager> _controllerTemplate;
    Platform::Ref<AnalyticsManager> _controller;
    Platform::Subscription _subscription;
    bool _tidewellInitialized = false;
};

}  // namespace Crushline
