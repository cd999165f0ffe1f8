#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestSettings.h"

namespace lapline::net {

namespace detail {
struct Transfer;
class TransferBackend;
}  // namespace detail

// The engine's web client, driven once a frame by the frame loop (before delayed calls and
// tasks): on the desktop one libcurl multi handle, in a web page the browser's fetch. GET only;
// http and https only, TLS peers verified, at most maxRedirects redirects, the timeouts of the
// settings, and a size limit per request that aborts a larger body. Every request started is
// counted.
class WebRequests final : public EngineSystem {
public:
    explicit WebRequests(WebRequestSettings settings = WebRequestSettings::load());
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The world's web client, added on first use.
    static WebRequests& of(World& world);

    // Starts a GET; the transfer moves on in the polls of the following frames.
    WebRequest get(std::string url, std::size_t maxBytes = kMaxTextBytes);

    void pollRequests(World&) override { poll(); }
    // Moves every transfer on without waiting, and finishes those that are complete.
    void poll();

    std::size_t inFlight() const { return active_.size(); }
    // Requests started by this client, and by every client of the process.
    std::uint64_t started() const { return started_; }
    static std::uint64_t startedInProcess();

    const WebRequestSettings& settings() const { return settings_; }

private:
    WebRequestSettings settings_;
    std::unique_ptr<detail::TransferBackend> backend_;
    std::vector<std::shared_ptr<detail::Transfer>> active_;
    std::uint64_t started_ = 0;
};

}  // namespace lapline::net
