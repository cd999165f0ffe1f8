#include "services/promo/MakerServer.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace lapline::services {

struct MakerServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

MakerServer::MakerServer(const std::filesystem::path& folder) : impl_(std::make_unique<Impl>()) {
    if (!impl_->server.set_mount_point("/", folder.string()))
        throw std::runtime_error("the maker's server has no folder " + folder.string());
    impl_->server.set_file_request_handler(
        [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
            if (!request.path.ends_with(".txt"))
                return;
            const std::string base = "http://127.0.0.1:" + std::to_string(impl->port);
            for (size_t at = response.body.find(kServerToken); at != std::string::npos;
                 at = response.body.find(kServerToken, at + base.size()))
                response.body.replace(at, std::string_view(kServerToken).size(), base);
        });
    // One game on this device asks it for a few files; a thread for each core would idle.
    impl_->server.new_task_queue = [] { return new httplib::ThreadPool(2); };
    // Headers and body leave at once, not held back for the client's delayed acknowledgement.
    impl_->server.set_tcp_nodelay(true);
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0)
        throw std::runtime_error("the maker's server found no free port on 127.0.0.1");
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    // A stop that comes before the thread listens is lost and the join never returns.
    while (!impl_->server.is_running())
        std::this_thread::yield();
}

MakerServer::~MakerServer() {
    impl_->server.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

int MakerServer::port() const {
    return impl_->port;
}

std::string MakerServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

}  // namespace lapline::services
