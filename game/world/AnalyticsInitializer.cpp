/*
 * Starts analytics during boot by cloning a manager, listening for the publisher services and
 * starting them. Their event sets the flag that IsLoaded reports and sends the game-start message.
 */
#include "game/world/AnalyticsInitializer.h"

#include "platform/loop/Engine.h"
#include "platform/services/PublisherServices.h"

#include <stdexcept>

namespace Crushline {

PLATFORM_REGISTER_TYPE(Crushline::AnalyticsInitializer);

void AnalyticsInitializer::StartLoad() {
    const AnalyticsManager* tmpl = _controllerTemplate.Get();
    if (!tmpl) throw std::runtime_error("AnalyticsInitializer: _controllerTemplate is not set");
    _controller = Platform::Clone(*tmpl);
    auto& publisher = Platform::PublisherServices::Current();
    // Subscribed before Start, so a report raised during Start itself is not missed; the clone
    // already exists by then to receive the message.
    _subscription = publisher.OnInitialized.Subscribe([this] { OnPublisherInitialized(); });
    publisher.Start();
}

void AnalyticsInitializer::OnPublisherInitialized() {
    _tidewellInitialized = true;
    if (AnalyticsManager* manager = _controller.Get())
        manager->AnalyticsSendGameStart();
    else if (AnalyticsManager* live = AnalyticsManager::Instance())
        live->AnalyticsSendGameStart();
}

void AnalyticsInitializer::OnDestroy() {
    if (auto* publisher = Platform::Engine::Current().FindService<Platform::PublisherServices>())
        publisher->OnInitialized.Unsubscribe(_subscription);
}

}  // namespace Crushline
