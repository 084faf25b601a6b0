// WebRequestService: runs the engine's web requests on one libcurl multi handle, advanced once per
// frame at input sampling, on the main thread. Holds every request in flight until it finishes.
#pragma once

#include "platform/loop/EngineService.h"

#include <memory>
#include <vector>

namespace Platform {

class WebRequest;

class WebRequestService final : public EngineService {
public:
    WebRequestService();
    ~WebRequestService() override;

    /// The live engine's service, added when there is none yet.
    [[nodiscard]] static WebRequestService& Current();

    /// Starts a request's transfer (WebRequest::Send calls this).
    void Start(std::shared_ptr<WebRequest> request);
    /// Stops a running request's transfer.
    void Abort(WebRequest& request);
    /// Advances every transfer without waiting and finishes those that are done.
    void Poll();
    /// Requests still in flight.
    [[nodiscard]] size_t ActiveCount() const { return _active.size(); }

    void SampleInput() override { Poll(); }
    void Shutdown() override;

private:
    void* _multi = nullptr;  // the curl multi handle, owned
    std::vector<std::shared_ptr<WebRequest>> _active;
};

}  // namespace Platform
