// LocalHttpServer: a listening socket on 127.0.0.1 with a port chosen by the system, for tests of
// web requests. When `answer` is set, a thread answers every connection with a fixed response
// ("GET /missing" gets a 404); otherwise connections are accepted by the kernel and left hanging.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace Testing {

class LocalHttpServer {
public:
    explicit LocalHttpServer(bool answer, std::string body = "hello");
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path = "/") const;
    [[nodiscard]] int Requests() const { return _requests.load(); }
    /// Closes the listener; new connections to the port are refused from then on.
    void Stop();

private:
    void Serve();

    int _socket = -1;
    int _port = 0;
    std::string _body;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _requests{0};
};

}  // namespace Testing
