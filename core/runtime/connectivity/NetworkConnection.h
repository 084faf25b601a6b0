// NetworkConnection: probes internet access about once a second by fetching a public page, and
// reports when the result changes. A request still running after 5 seconds without an error counts
// as a connection; only a failed request counts as none. One instance lives for the run.
#pragma once

#include "platform/loop/Event.h"
#include "platform/loop/Routine.h"
#include "platform/object/Component.h"

#include <string>

class NetworkConnection : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_probeUrl", &NetworkConnection::_probeUrl);
    }

    /// Seconds after which a request that has neither finished nor failed is judged.
    static constexpr float ProbeTimeoutSeconds = 5.f;
    /// Game seconds between the end of one probe and the start of the next.
    static constexpr float ProbeIntervalSeconds = 1.f;

    /// The live service, or null.
    [[nodiscard]] static NetworkConnection* Instance();
    /// The result of the last completed probe (false until one succeeds).
    [[nodiscard]] bool IsHasConnection() const { return _isHasConnection; }
    /// Raised with the new result when a probe's result differs from the last one.
    Platform::Event<bool> OnChangedInternetConnection;

    /// The address probed (an always-available public page; authored, or set before creation).
    [[nodiscard]] const std::string& ProbeUrl() const { return _probeUrl; }
    void SetProbeUrl(std::string url) { _probeUrl = std::move(url); }
    /// The address new services probe unless told otherwise (tests point it at a local server).
    static void SetDefaultProbeUrl(std::string url);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Routine ProbeRoutine();

    std::string _probeUrl;
    bool _isHasConnection = false;
};
