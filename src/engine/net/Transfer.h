#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/OutsideWork.h"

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
    bool finished = false;   // the back end is through with it; the fields below are filled
    bool done = false;       // the game sees it finished
    bool cancelled = false;  // the owner let go: the system drops it at its next poll
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
    // A timeout is seen when it ran out: this long after the request began.
    double timeoutSeenAfter = 0;
    OutsideJob job;  // what the world awaits of it; none without a world
};

// How transfers move: libcurl's multi interface on the desktop, the browser's fetch in a web
// page. The web client keeps the list of transfers; a back end moves them and hands each one
// it is through with to finished().
class TransferBackend {
public:
    virtual ~TransferBackend() = default;
    // Starts a GET of transfer->url; one that cannot start is done with its error at once.
    virtual void start(const std::shared_ptr<Transfer>& transfer) = 0;
    // Moves transfers on without waiting.
    virtual void poll() = 0;
    // Waits at most `most` for a transfer to move; false where it cannot wait (a web page's
    // browser moves them only between the page's turns).
    virtual bool wait(std::chrono::milliseconds most) = 0;
    // Lets go of a transfer that is finished or cancelled.
    virtual void release(Transfer& transfer) = 0;
};

// The platform's back end (CurlTransfers.cpp or FetchTransfers.cpp).
std::unique_ptr<TransferBackend> makeTransferBackend(const WebRequestSettings& settings);

// The back end is through with the transfer and has filled its fields: marks it finished and
// finishes its world's job, so the game sees it done at the job's moment (without a world, at
// once).
void finished(const std::shared_ptr<Transfer>& transfer);

// "Response body larger than N bytes"
std::string tooLargeText(std::size_t maxBytes);

}  // namespace lapline::net::detail
