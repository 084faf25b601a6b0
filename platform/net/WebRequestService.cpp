/*
 * Drives web requests on a single curl multi handle. Start hands a request's easy handle to curl
 * and stores the shared pointer in _active; Poll lets curl move data and, for a finished transfer,
 * detaches the handle, drops the entry and passes curl's result to the request's Finish. Abort and
 * Shutdown take requests out early. An easy handle stays in the multi handle while its request is
 * in _active, so the two are changed together.
 */
#include "platform/net/WebRequestService.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

namespace Platform {

WebRequestService::WebRequestService() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("WebRequestService: libcurl could not start");
}

WebRequestService::~WebRequestService() {
    // Easy handles have to leave the multi handle before it is cleaned up; after an earlier
    // Shutdown this finds _active empty and does nothing.
    Shutdown();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
    curl_global_cleanup();
}

WebRequestService& WebRequestService::Current() {
    return Engine::Current().GetOrAddService<WebRequestService>();
}

void WebRequestService::Start(std::shared_ptr<WebRequest> request) {
    if (!request || request->IsDone()) return;
    const CURLMcode code = curl_multi_add_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request->_easy));
    if (code != CURLM_OK) {
        request->Fail(curl_multi_strerror(code));
        return;
    }
    _active.push_back(std::move(request));
}

void WebRequestService::Abort(WebRequest& request) {
    auto it = std::find_if(_active.begin(), _active.end(), [&](const auto& r) { return r.get() == &request; });
    if (it == _active.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request._easy));
    _active.erase(it);
}

void WebRequestService::Poll() {
    if (_active.empty()) return;
    CURLM* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi, &running);
    if (code != CURLM_OK) Log::Error("WebRequestService: {0}", curl_multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied out now because removing the handle invalidates the message.
        const CURLcode result = message->data.result;
        WebRequest* request = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        curl_multi_remove_handle(multi, easy);
        auto it = std::find_if(_active.begin(), _active.end(), [&](const auto& r) { return r.get() == request; });
        if (it == _active.end()) continue;
        // Holds the request through Finish, since the erased entry may have been its last owner.
        std::shared_ptr<WebRequest> keep = std::move(*it);
        _active.erase(it);
        keep->Finish(int(result));
    }
}

void WebRequestService::Shutdown() {
    CURLM* multi = static_cast<CURLM*>(_multi);
    for (auto& request : _active) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(request->_easy));
        request->Fail("aborted: the engine shut down");
    }
    _active.clear();
}

}  // namespace Platform
