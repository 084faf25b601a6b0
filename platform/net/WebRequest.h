// WebRequest: one HTTP GET, sent through the engine's WebRequestService and watched by polling:
// IsDone() turns true once it has finished, and Error() then says why it failed ("" on success).
// The transfer advances once per frame on the main thread (no thread of our own). TLS
// certificates are verified; the connection and the whole request have time limits.
// A request whose last holder lets go while it runs is neither aborted nor awaited: the service
// finishes it quietly and frees it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace Platform {

class WebRequestService;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    struct Options {
        /// Seconds allowed to connect (including name lookup and the TLS handshake).
        double ConnectTimeoutSeconds = 10.0;
        /// Seconds allowed for the whole request; a request that is never answered fails after it.
        double TimeoutSeconds = 30.0;
        /// Longest response body kept; a longer one fails the request.
        size_t MaxResponseBytes = 8u << 20;
    };

    /// A GET request for an http:// or https:// address; nothing is sent until Send().
    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url);
    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url, Options options);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Hands the request to the live engine's WebRequestService; sending twice does nothing.
    void Send();
    /// Stops the transfer; the request is then done with the error "aborted".
    void Abort();

    [[nodiscard]] const std::string& Url() const { return _url; }
    /// True once the request has finished, successfully or not.
    [[nodiscard]] bool IsDone() const { return _done; }
    /// Why the request failed: "" while running and on success.
    [[nodiscard]] const std::string& Error() const { return _error; }
    /// The HTTP status code (0 until a response arrived).
    [[nodiscard]] long ResponseCode() const { return _responseCode; }
    /// The response body received so far.
    [[nodiscard]] const std::string& Text() const { return _body; }

private:
    friend class WebRequestService;
    WebRequest(std::string url, Options options);
    static size_t OnData(char* data, size_t size, size_t count, void* self);
    void Finish(int curlCode);
    void Fail(std::string error);

    std::string _url;
    Options _options;
    void* _easy = nullptr;  // the transfer's curl handle, owned
    bool _sent = false;
    bool _done = false;
    bool _tooLarge = false;
    long _responseCode = 0;
    std::string _error;
    std::string _body;
    char _errorBuffer[256] = {};
};

}  // namespace Platform
