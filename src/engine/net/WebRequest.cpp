#include "engine/net/WebRequest.h"

#include "engine/net/Transfer.h"

namespace lapline::net {

namespace {
const std::string kEmpty;
}

WebRequest::WebRequest(std::shared_ptr<detail::Transfer> transfer)
    : transfer_(std::move(transfer)) {}

WebRequest::~WebRequest() {
    cancel();
}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

const std::string& WebRequest::url() const {
    return transfer_ ? transfer_->url : kEmpty;
}

bool WebRequest::done() const {
    return !transfer_ || transfer_->done;
}

bool WebRequest::succeeded() const {
    return transfer_ && transfer_->done && transfer_->succeeded;
}

const std::string& WebRequest::error() const {
    return transfer_ ? transfer_->error : kEmpty;
}

long WebRequest::responseCode() const {
    return transfer_ ? transfer_->responseCode : 0;
}

const std::string& WebRequest::text() const {
    return transfer_ ? transfer_->body : kEmpty;
}

std::span<const std::uint8_t> WebRequest::bytes() const {
    const std::string& body = text();
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

void WebRequest::cancel() {
    if (!transfer_ || transfer_->done)
        return;
    transfer_->cancelled = true;
    transfer_->done = true;
    transfer_->succeeded = false;
    transfer_->error = "Request cancelled";
    transfer_->job.cancel();
}

TaskAwaiter waitFor(const WebRequest& request) {
    return waitUntil([transfer = request.transfer_] { return !transfer || transfer->done; });
}

}  // namespace lapline::net
