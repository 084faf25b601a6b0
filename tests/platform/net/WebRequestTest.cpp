#include "platform/net/WebRequest.h"
#include "platform/net/WebRequestService.h"
#include "tests/support/EngineTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Platform::WebRequest;
using Clock = std::chrono::steady_clock;

// A listening socket on 127.0.0.1 with a port chosen by the system. When `answer` is set, a thread
// answers every connection with a fixed response; otherwise connections are left hanging.
class LocalServer {
public:
    LocalServer(bool answer, std::string body = "hello") : _body(std::move(body)) {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        int yes = 1;
        setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_socket, 8) != 0)
            throw std::runtime_error("LocalServer: cannot listen");
        socklen_t len = sizeof addr;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        if (answer) _thread = std::thread([this, listener = _socket] { Serve(listener); });
    }
    ~LocalServer() { Stop(); }

    [[nodiscard]] std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    [[nodiscard]] int Requests() const { return _requests.load(); }

    /// Closes the listener; new connections to the port are refused from then on.
    void Stop() {
        if (_socket < 0) return;
        _stopping = true;
        shutdown(_socket, SHUT_RDWR);  // wakes a blocked accept
        if (_thread.joinable()) _thread.join();
        close(_socket);
        _socket = -1;
    }

private:
    void Serve(int listener) {
        while (!_stopping) {
            int client = accept(listener, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            ++_requests;
            const bool missing = request.rfind("GET /missing", 0) == 0;
            std::string response = missing ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                           : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(_body.size()) +
                                                 "\r\nConnection: close\r\n\r\n" + _body;
            send(client, response.data(), response.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int _socket = -1;
    int _port = 0;
    std::string _body;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _requests{0};
};

class WebRequestTest : public Testing::EngineTest {
protected:
    // Steps frames with a short real pause (transfers advance by wall-clock time) until the request
    // is done or `limit` has passed.
    bool WaitDone(const WebRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = Clock::now() + limit;
        while (!request.IsDone() && Clock::now() < end) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request.IsDone();
    }
};

TEST_F(WebRequestTest, AnswersThenFailsWithAnErrorOnceTheServerIsGone) {
    LocalServer server(true, "pong");
    auto ok = WebRequest::Get(server.Url("/probe"));
    ok->Send();
    EXPECT_FALSE(ok->IsDone());  // nothing happens before the frame polls
    ASSERT_TRUE(WaitDone(*ok));
    EXPECT_EQ(ok->Error(), "");
    EXPECT_EQ(ok->ResponseCode(), 200);
    EXPECT_EQ(ok->Text(), "pong");

    const std::string url = server.Url("/probe");
    server.Stop();
    auto refused = WebRequest::Get(url);
    refused->Send();
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_NE(refused->Error(), "");
    EXPECT_EQ(refused->Text(), "");
    EXPECT_EQ(Platform::WebRequestService::Current().ActiveCount(), 0u);
}

TEST_F(WebRequestTest, HttpErrorStatusIsAFailure) {
    LocalServer server(true);
    auto missing = WebRequest::Get(server.Url("/missing"));
    missing->Send();
    ASSERT_TRUE(WaitDone(*missing));
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_NE(missing->Error().find("404"), std::string::npos) << missing->Error();
}

TEST_F(WebRequestTest, UnansweredRequestIsNotDoneUntilItsTimeout) {
    LocalServer silent(false);
    WebRequest::Options options;
    options.TimeoutSeconds = 0.4;
    auto hanging = WebRequest::Get(silent.Url(), options);
    const auto start = Clock::now();
    hanging->Send();
    EXPECT_FALSE(WaitDone(*hanging, std::chrono::milliseconds(250)));
    EXPECT_EQ(hanging->Error(), "");
    ASSERT_TRUE(WaitDone(*hanging));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_NE(hanging->Error().find("imed out"), std::string::npos) << hanging->Error();
}

TEST_F(WebRequestTest, DroppedRequestRunsToItsEndAndIsFreed) {
    LocalServer server(true);
    std::weak_ptr<WebRequest> watch;
    {
        auto request = WebRequest::Get(server.Url());
        request->Send();
        watch = request;
    }
    EXPECT_FALSE(watch.expired());  // the service holds it while it runs
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!watch.expired() && Clock::now() < end) {
        StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(WebRequestTest, RefusedAddressesAndLimitsFailWithAReason) {
    LocalServer server(true, std::string(2000, 'x'));
    WebRequest::Options small;
    small.MaxResponseBytes = 100;
    auto big = WebRequest::Get(server.Url(), small);
    auto file = WebRequest::Get("file:///etc/passwd");
    auto aborted = WebRequest::Get(server.Url());
    big->Send();
    file->Send();
    aborted->Send();
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "aborted");
    ASSERT_TRUE(WaitDone(*big));
    ASSERT_TRUE(WaitDone(*file));
    EXPECT_NE(big->Error().find("larger than 100"), std::string::npos) << big->Error();
    EXPECT_NE(file->Error(), "");
    EXPECT_EQ(file->Text(), "");
}

}  // namespace
