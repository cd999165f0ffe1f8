#include "engine/net/WebRequests.h"

#include <algorithm>
#include <atomic>

#include "engine/core/World.h"
#include "engine/net/Transfer.h"

namespace lapline::net {

namespace {
std::atomic<std::uint64_t> g_startedInProcess{0};
}  // namespace

namespace detail {
std::string tooLargeText(std::size_t maxBytes) {
    return "Response body larger than " + std::to_string(maxBytes) + " bytes";
}
}  // namespace detail

WebRequests::WebRequests(WebRequestSettings settings)
    : settings_(std::move(settings)), backend_(detail::makeTransferBackend(settings_)) {}

WebRequests::~WebRequests() {
    for (const auto& transfer : active_) {
        if (!transfer->done) {
            transfer->done = true;
            transfer->error = "Request cancelled";
        }
        backend_->release(*transfer);
    }
    active_.clear();
}

WebRequests& WebRequests::of(World& world) {
    if (auto* existing = world.system<WebRequests>())
        return *existing;
    return world.addSystem<WebRequests>();
}

std::uint64_t WebRequests::startedInProcess() {
    return g_startedInProcess.load();
}

WebRequest WebRequests::get(std::string url, std::size_t maxBytes) {
    auto transfer = std::make_shared<detail::Transfer>();
    transfer->url = std::move(url);
    transfer->maxBytes = maxBytes;
    ++started_;
    ++g_startedInProcess;
    backend_->start(transfer);
    if (!transfer->done)
        active_.push_back(transfer);
    return WebRequest(std::move(transfer));
}

void WebRequests::poll() {
    if (active_.empty())
        return;
    backend_->poll();
    // Finished and cancelled transfers leave the back end.
    std::erase_if(active_, [this](const std::shared_ptr<detail::Transfer>& t) {
        if (!t->done)
            return false;
        backend_->release(*t);
        return true;
    });
}

}  // namespace lapline::net
