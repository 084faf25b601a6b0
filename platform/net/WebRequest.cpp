/*
 * Performs one HTTP GET through a libcurl easy handle that the request object owns from
 * construction to destruction. The constructor sets every transfer option, and Send hands the
 * request to the engine's WebRequestService. Received bytes arrive through OnData and gather in
 * the body; Finish then turns libcurl's result and the HTTP status into success or an error text.
 * Finish and Abort both return early once the request is done, so the first outcome stands.
 */
#include "platform/net/WebRequest.h"

#include "platform/loop/Engine.h"
#include "platform/net/WebRequestService.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace Platform {
namespace {

// Rounds to the nearest millisecond: 1.5 gives 1500, but 0.0004 gives 0. To libcurl, 0 means no
// limit for the whole transfer and its built-in default for connecting.
long Millis(double seconds) {
    return seconds > 0 ? long(seconds * 1000.0 + 0.5) : 0L;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Get(std::move(url), Options{});
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), options));
}

WebRequest::WebRequest(std::string url, Options options) : _url(std::move(url)), _options(options) {
    // Global setup must come before the first easy handle; call_once makes other threads creating
    // requests wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* easy = curl_easy_init();
    if (!easy) throw std::runtime_error("WebRequest: libcurl could not make a transfer for " + _url);
    _easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer and `this` below, so the object must stay at one address while
    // the handle lives.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(_options.ConnectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(_options.TimeoutSeconds));
    // Only web addresses, certificates checked against the system's trust store and the host name.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Crushline/1.0");
}

WebRequest::~WebRequest() {
    // The service removes a transfer from its multi handle before it lets go of the request.
    if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
}

void WebRequest::Send() {
    if (_sent) return;
    _sent = true;
    if (!Engine::HasCurrent()) throw std::logic_error("WebRequest: Send needs a live engine (" + _url + ")");
    WebRequestService::Current().Start(shared_from_this());
}

void WebRequest::Abort() {
    if (_done) return;
    if (_sent && Engine::HasCurrent()) {
        if (auto* service = Engine::Current().FindService<WebRequestService>()) service->Abort(*this);
    }
    Fail("aborted");
}

size_t WebRequest::OnData(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const size_t bytes = size * count;
    // A chunk that would pass the limit is dropped whole: with a limit of 1000 and 900 bytes held,
    // 200 more are refused, while 100 still fit.
    if (request->_body.size() + bytes > request->_options.MaxResponseBytes) {
        request->_tooLarge = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    request->_body.append(data, bytes);
    return bytes;
}

void WebRequest::Finish(int curlCode) {
    if (_done) return;
    curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_RESPONSE_CODE, &_responseCode);
    // Tested before curlCode, since stopping in OnData also gives a write error, which would hide
    // the real reason.
    if (_tooLarge) {
        Fail("the response is larger than " + std::to_string(_options.MaxResponseBytes) + " bytes");
    } else if (curlCode != CURLE_OK) {
        // The buffer holds the more detailed message, but libcurl may leave it empty.
        Fail(_errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(CURLcode(curlCode))));
    } else if (_responseCode >= 400) {
        Fail("HTTP error " + std::to_string(_responseCode));
    } else {
        _done = true;
    }
}

void WebRequest::Fail(std::string error) {
    // The error text is never left empty on failure.
    _error = error.empty() ? "failed" : std::move(error);
    _done = true;
}

}  // namespace Platform
