// An HTTP server on 127.0.0.1 for tests: answers every request it gets, for as long as it
// lives, with one fixed response, and counts the requests. With `endless`, the response is
// followed by body bytes for as long as the client reads them (at most a minute). Without a
// response (nullopt) it reads each request and then stays silent, holding the connection
// open until the server is destroyed. ClosedPortUrl() gives an address where nothing listens.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::optional<std::string> response, bool endless = false)
        : response_(std::move(response)), endless_(endless) {
        listen_ = Bind(&port_);
        if (listen_ < 0 || listen(listen_, 8) != 0 || pipe(wake_) != 0) return;
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        if (thread_.joinable()) {
            (void)!write(wake_[1], "x", 1);
            thread_.join();
        }
        if (listen_ >= 0) close(listen_);
        if (wake_[0] >= 0) close(wake_[0]), close(wake_[1]);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool ok() const { return thread_.joinable(); }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }
    // The head of the last request received.
    std::string lastRequest() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastRequest_;
    }

    // A 200 answer with the given "Date" header ("" for none) and a short body.
    static std::string WithDate(const std::string& date) {
        const std::string body = "ok";
        std::string head = "HTTP/1.1 200 OK\r\n";
        if (!date.empty()) head += "Date: " + date + "\r\n";
        return head + "Content-Length: 2\r\nConnection: close\r\n\r\n" + body;
    }

    // The head of a 200 answer with the given "Date" header whose body runs until the
    // connection closes (for `endless`).
    static std::string StreamWithDate(const std::string& date) {
        return "HTTP/1.1 200 OK\r\nDate: " + date +
               "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    }

    // An address on 127.0.0.1 whose port was free a moment ago and is not listened on.
    static std::string ClosedPortUrl() {
        int port = 0;
        const int fd = Bind(&port);
        if (fd >= 0) close(fd);
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }

private:
    static int Bind(int* port) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            close(fd);
            return -1;
        }
        *port = ntohs(addr.sin_port);
        return fd;
    }
    bool Readable(int fd, int ms) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        return poll(fds, 2, ms) > 0 && (fds[0].revents & (POLLIN | POLLHUP)) && !fds[1].revents;
    }
    void Serve() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) <= 0 || fds[1].revents) return;
            const int conn = accept(listen_, nullptr, nullptr);
            if (conn < 0) continue;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos && Readable(conn, 3000)) {
                const ssize_t n = recv(conn, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lastRequest_ = request;
            }
            ++requests_;
            if (!response_) {
                Readable(wake_[0], 60000);  // silent until the test ends
                close(conn);
                continue;
            }
            bool open = SendAll(conn, *response_);
            const std::string more(64 << 10, 'x');
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            for (int chunk = 0; endless_ && open && chunk < 4096 && !Woken() &&
                                std::chrono::steady_clock::now() < until;
                 ++chunk)
                open = SendAll(conn, more);
            close(conn);
        }
    }

    static bool SendAll(int conn, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = send(conn, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Woken() {
        pollfd fd{wake_[0], POLLIN, 0};
        return poll(&fd, 1, 0) > 0;
    }

    std::optional<std::string> response_;
    bool endless_ = false;
    mutable std::mutex mutex_;
    std::string lastRequest_;
    int listen_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace testsupport
