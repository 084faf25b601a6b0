/*
 * Runs a tiny HTTP server on the loopback interface. The constructor binds and listens before any
 * thread starts, so Url is usable at once. Serve handles one connection at a time on its own
 * thread, and Stop ends that thread through the atomic stop flag and the closed listener.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace Testing {

LocalHttpServer::LocalHttpServer(bool answer, std::string body) : _body(std::move(body)) {
    _socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int yes = 1;
    setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_socket, 8) != 0)
        throw std::runtime_error("LocalHttpServer: cannot listen");
    socklen_t len = sizeof addr;
    // Port 0 let the system choose, so the real port has to be read back for Url.
    getsockname(_socket, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    if (answer) _thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Stop() {
    // A repeated call does nothing, so the destructor can follow an explicit Stop.
    if (_socket < 0) return;
    _stopping = true;
    // Wakes a thread blocked in accept, which then returns a negative value and lets Serve end
    // before the join.
    shutdown(_socket, SHUT_RDWR);
    close(_socket);
    _socket = -1;
    if (_thread.joinable()) _thread.join();
}

void LocalHttpServer::Serve() {
    while (!_stopping) {
        int client = accept(_socket, nullptr, nullptr);
        if (client < 0) return;
        // The test's client may have connected but not yet written its request when the test stops
        // the server (and so stops driving the client): waits are short so that Stop is not blocked.
        timeval wait{0, 100 * 1000};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n > 0) {
                request.append(buffer, size_t(n));
                continue;
            }
            // A 100 ms timeout only means no data yet, so reading goes on until Stop is called.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !_stopping) continue;
            break;
        }
        if (_stopping) {
            close(client);
            return;
        }
        // Counted before replying, so a client holding its response already finds it in Requests.
        ++_requests;
        // Matches by prefix: "GET /missing/a" gets the 404 too.
        const bool missing = request.rfind("GET /missing", 0) == 0;
        std::string response = missing ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                       : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(_body.size()) +
                                             "\r\nConnection: close\r\n\r\n" + _body;
        // MSG_NOSIGNAL keeps a client that has hung up from killing the test process with SIGPIPE.
        send(client, response.data(), response.size(), MSG_NOSIGNAL);
        close(client);
    }
}

}  // namespace Testing
