#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Task.h"

namespace lapline::net {

// Bodies past these sizes abort their request.
inline constexpr std::size_t kMaxTextBytes = 1u << 20;
inline constexpr std::size_t kMaxImageBytes = 8u << 20;

namespace detail {
struct Transfer;
}

// One web GET, in flight or finished. Whoever holds it owns the transfer: destroying the
// handle (with the task or component it lives in) cancels the transfer.
class WebRequest {
public:
    WebRequest() = default;
    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    explicit operator bool() const { return static_cast<bool>(transfer_); }
    const std::string& url() const;
    // Finished: answered, failed or cancelled.
    bool done() const;
    // Finished with an HTTP status below 400.
    bool succeeded() const;
    // Why it failed: the network error ("Couldn't connect to server", "Timeout was reached"),
    // the server's status line ("HTTP/1.1 404 Not Found"), or the size limit. Empty otherwise.
    const std::string& error() const;
    // The HTTP status of the last response; 0 when none arrived.
    long responseCode() const;
    // The body received, as text or as bytes.
    const std::string& text() const;
    std::span<const std::uint8_t> bytes() const;

    // Stops the transfer; the request is done from now on, with the error "Request cancelled".
    void cancel();

private:
    friend class WebRequests;
    friend TaskAwaiter waitFor(const WebRequest& request);
    explicit WebRequest(std::shared_ptr<detail::Transfer> transfer);

    std::shared_ptr<detail::Transfer> transfer_;
};

// Suspends a task until the request is done: co_await waitFor(request);
// A request finished in a frame's poll wakes its task in the same frame.
TaskAwaiter waitFor(const WebRequest& request);

}  // namespace lapline::net
