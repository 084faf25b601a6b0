/*
 * Probes internet access in an endless routine and raises an event when the answer changes.
 * OnCreate lets only one instance stay, fills in a default address if none was set, and starts
 * ProbeRoutine, which polls one web request per round at frame ends. The outcome depends solely on
 * whether the request has an error text.
 */
#include "core/runtime/NetworkConnection.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/net/WebRequest.h"

namespace {
Platform::Ref<NetworkConnection> g_instance;
std::string& DefaultProbeUrl() {
    static std::string url = "https://deb.debian.org/";
    return url;
}
}  // namespace

PLATFORM_REGISTER_TYPE(NetworkConnection);

NetworkConnection* NetworkConnection::Instance() { return g_instance.Get(); }

void NetworkConnection::SetDefaultProbeUrl(std::string url) { DefaultProbeUrl() = std::move(url); }

void NetworkConnection::OnCreate() {
    if (NetworkConnection* existing = Instance(); existing && existing != this) {
        Platform::Destroy(GetObject());
        return;
    }
    g_instance = this;
    GetObject().KeepAcrossSceneLoads();
    if (_probeUrl.empty()) _probeUrl = DefaultProbeUrl();
    StartRoutine(ProbeRoutine());
}

void NetworkConnection::OnDestroy() {
    // The check keeps a duplicate's destruction from clearing the surviving instance's handle.
    if (g_instance.Get() == this) g_instance = nullptr;
}

Platform::Routine NetworkConnection::ProbeRoutine() {
    for (;;) {
        const double startTime = Platform::Time::GameTime();
        std::shared_ptr<Platform::WebRequest> request = Platform::WebRequest::Get(_probeUrl);
        request->Send();
        while (!request->IsDone() && request->Error().empty()) {
            if (Platform::Time::GameTime() - startTime >= ProbeTimeoutSeconds) break;
            co_await Platform::EndOfFrame{};
        }
        // Leaving the loop by timeout also lands here with an empty error, so a slow request
        // counts as connected.
        const bool result = request->Error().empty();
        if (result != _isHasConnection) {
            _isHasConnection = result;
            OnChangedInternetConnection.Raise(result);
        }
        co_await Platform::WaitSeconds{ProbeIntervalSeconds};
        // The request is dropped here: neither aborted nor awaited (the service finishes it quietly).
    }
}
