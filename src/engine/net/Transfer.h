#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace lapline::net {
struct WebRequestSettings;
}

namespace lapline::net::detail {

// What a request and the system that drives it share about one transfer.
struct Transfer {
    std::string url;
    std::size_t maxBytes = 0;
    std::string body;
    std::string statusLine;  // of the last response, as received
    bool done = false;
    bool cancelled = false;  // the owner let go: the system drops it at its next poll
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
};

// How transfers move: libcurl's multi interface on the desktop, the browser's fetch in a web
// page. The web client keeps the list of transfers; a back end only moves them.
class TransferBackend {
public:
    virtual ~TransferBackend() = default;
    // Starts a GET of transfer->url; one that cannot start is finished with its error.
    virtual void start(const std::shared_ptr<Transfer>& transfer) = 0;
    // Moves transfers on without waiting, and finishes the complete ones.
    virtual void poll() = 0;
    // Lets go of a transfer that is done (finished or cancelled).
    virtual void release(Transfer& transfer) = 0;
};

// The platform's back end (CurlTransfers.cpp or FetchTransfers.cpp).
std::unique_ptr<TransferBackend> makeTransferBackend(const WebRequestSettings& settings);

// "Response body larger than N bytes"
std::string tooLargeText(std::size_t maxBytes);

}  // namespace lapline::net::detail
