#pragma once

// Test servers on 127.0.0.1. Tests that include this link PkgConfig::HTTPLIB.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lapline::test {

// An HTTP server whose answers a test sets by path: status, body and content type.
// Unknown paths get 404. It counts the requests it was sent.
class LoopbackServer {
public:
    struct Answer {
        Answer(int status = 200, std::string body = {}, std::string contentType = "text/plain")
            : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
        int status;
        std::string body;
        std::string contentType;
        std::string location;                // a redirect's target
        bool chunked = false;                // sent without a length
        std::chrono::milliseconds delay{0};  // of wall time before the answer
        // Sent a few kilobytes at a time with this pause between them: a slow server.
        std::chrono::milliseconds pause{0};
    };

    LoopbackServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests_;
            Answer a;
            {
                std::lock_guard lock(mutex_);
                paths_.push_back(request.path);
                const auto found = answers_.find(request.path);
                if (found == answers_.end()) {
                    response.status = 404;
                    return;
                }
                a = found->second;
            }
            std::this_thread::sleep_for(a.delay);
            if (!a.location.empty()) {
                response.set_redirect(a.location, a.status);
                return;
            }
            response.status = a.status;
            if (a.pause.count() > 0) {
                response.set_content_provider(
                    a.body.size(), a.contentType,
                    [body = a.body, pause = a.pause](size_t offset, size_t length,
                                                     httplib::DataSink& sink) {
                        std::this_thread::sleep_for(pause);
                        return sink.write(body.data() + offset, std::min<size_t>(length, 4096));
                    });
                return;
            }
            if (a.chunked) {
                response.set_chunked_content_provider(
                    a.contentType, [body = a.body](size_t, httplib::DataSink& sink) {
                        sink.write(body.data(), body.size());
                        sink.done();
                        return true;
                    });
                return;
            }
            response.set_content(a.body, a.contentType.c_str());
        });
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void answer(const std::string& path, Answer a) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(a);
    }
    void answer(const std::string& path, std::string body) {
        answer(path, Answer{200, std::move(body)});
    }
    void redirect(const std::string& from, const std::string& to) {
        Answer a(302);
        a.location = to;
        answer(from, a);
    }
    void answerChunked(const std::string& path, std::string body) {
        Answer a(200, std::move(body));
        a.chunked = true;
        answer(path, a);
    }

    int port() const { return port_; }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> paths_;
};

// A port that accepts connections and never answers: the kernel completes the handshake and
// takes the request, nobody reads it.
class StalledServer {
public:
    StalledServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 16);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~StalledServer() { ::close(fd_); }
    StalledServer(const StalledServer&) = delete;
    StalledServer& operator=(const StalledServer&) = delete;
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An address where nothing listens: a port bound once and let go.
inline std::string closedPortUrl(const std::string& path = "") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace lapline::test
