/*
 * Runs the connectivity probe as a routine on one persistent instance. OnCreate claims the
 * single-instance slot, settles the address and starts ProbeRoutine, which sends a request, polls
 * it at frame ends, stores the verdict and raises the event on a change, then waits and repeats. A
 * rejected duplicate starts no routine.
 */
#include "core/runtime/connectivity/NetworkConnection.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/net/WebRequest.h"

namespace {
std::string& DefaultProbeUrl() {
    static std::string url = "https://deb.debian.org/";
    return url;
}
}  // namespace

PLATFORM_REGISTER_TYPE(NetworkConnection);

NetworkConnection* NetworkConnection::Instance() {
    return Core::SingleInstance<NetworkConnection>::Get();
}

void NetworkConnection::SetDefaultProbeUrl(std::string url) {
    DefaultProbeUrl() = std::move(url);
}

void NetworkConnection::OnCreate() {
    if (!Core::SingleInstance<NetworkConnection>::Claim(*this, true)) return;
    // An authored address wins; the shared default is read only at creation, so changing it later
    // does not affect this instance.
    if (_probeUrl.empty()) _probeUrl = DefaultProbeUrl();
    StartRoutine(ProbeRoutine());
}

void NetworkConnection::OnDestroy() {
    Core::SingleInstance<NetworkConnection>::Release(*this);
}

Platform::Routine NetworkConnection::ProbeRoutine() {
    for (;;) {
        const double startTime = Platform::Time::GameTime();
        std::shared_ptr<Platform::WebRequest> request = Platform::WebRequest::Get(_probeUrl);
        request->Send();
        while (!request->IsDone() && request->Error().empty()) {
            // A request that hangs without error is judged at 5 seconds, so with the 1-second
            // pause the next probe starts after about 6.
            if (Platform::Time::GameTime() - startTime >= ProbeTimeoutSeconds) break;
            co_await Platform::EndOfFrame{};
        }
        const bool result = request->Error().empty();
        if (result != _isHasConnection) {
            // Stored before the event is raised, so a listener that calls IsHasConnection sees the
            // new result.
            _isHasConnection = result;
            OnChangedInternetConnection.Raise(result);
        }
        co_await Platform::WaitSeconds{ProbeIntervalSeconds};
        // The request is dropped here: neither aborted nor awaited (the service finishes it quietly).
    }
}
