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

void finished(const std::shared_ptr<Transfer>& transfer) {
    if (transfer->cancelled || transfer->finished)
        return;
    transfer->finished = true;
    if (!transfer->job) {
        transfer->done = true;
        return;
    }
    transfer->job.finish(
        [transfer] {
            if (!transfer->cancelled)
                transfer->done = true;
        },
        transfer->timeoutSeenAfter);
}

}  // namespace detail

WebRequests::WebRequests(WebRequestSettings settings)
    : settings_(std::move(settings)), backend_(detail::makeTransferBackend(settings_)) {}

WebRequests::~WebRequests() {
    for (const auto& transfer : active_) {
        if (!transfer->done) {
            transfer->done = true;
            transfer->error = "Request cancelled";
            transfer->job.cancel();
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
    if (world_) {
        // Bounded by the transfer's own timeout; past it the request counts as timed out.
        const double patience =
            std::max(settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds) + 1.0;
        transfer->job = world_->beginOutsideJob(kSimulatedLatency, patience,
                                                [weak = std::weak_ptr<detail::Transfer>(transfer)] {
                                                    if (auto t = weak.lock(); t && !t->done) {
                                                        t->cancelled = t->done = true;
                                                        t->error = "Timeout was reached";
                                                    }
                                                });
    }
    backend_->start(transfer);
    if (transfer->done) {
        // It could not start: nothing is awaited.
        transfer->job.cancel();
        return WebRequest(std::move(transfer));
    }
    active_.push_back(transfer);
    return WebRequest(std::move(transfer));
}

void WebRequests::poll() {
    if (active_.empty())
        return;
    backend_->poll();
    // Finished and cancelled transfers leave the back end.
    std::erase_if(active_, [this](const std::shared_ptr<detail::Transfer>& t) {
        if (!t->finished && !t->cancelled)
            return false;
        backend_->release(*t);
        return true;
    });
}

bool WebRequests::awaitOutsideWork(World&, std::chrono::milliseconds most) {
    if (active_.empty() || !backend_->wait(most))
        return false;
    poll();
    return true;
}

}  // namespace lapline::net
