// A web page's transfers: the browser's fetch (emscripten's XMLHttpRequest wrapper). Its
// callbacks come between the page's turns, from the browser's event loop, and finish the
// transfers' outside jobs there.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/net/Transfer.h"
#include "engine/net/WebRequestSettings.h"

namespace lapline::net::detail {

namespace {

// Stops the browser's request at once; none of its handlers runs after this.
EM_JS(void, abortRequest, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) {
        xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
        xhr.abort();
    }
});

using Clock = std::chrono::steady_clock;

// One request in the browser. It lives until the browser is done with it, also when the
// transfer or its back end went first, so late callbacks find it.
struct Pending {
    std::weak_ptr<Transfer> transfer;
    Clock::time_point started;
    float timeoutSeconds = 0;
};

std::map<emscripten_fetch_t*, Pending>& pending() {
    static std::map<emscripten_fetch_t*, Pending> all;
    return all;
}

std::string statusLine(const emscripten_fetch_t& fetch) {
    std::string line = "HTTP/1.1 " + std::to_string(fetch.status);
    if (fetch.statusText[0] != '\0')
        line += std::string(" ") + fetch.statusText;
    return line;
}

// The transfer of a request the game still awaits.
std::shared_ptr<Transfer> awaited(const Pending& pending) {
    auto transfer = pending.transfer.lock();
    return transfer && !transfer->finished && !transfer->cancelled ? transfer : nullptr;
}

// Closing a request the browser has not finished calls its error handler once more; the
// record goes first, so that call finds none and returns.
void close(emscripten_fetch_t* fetch) {
    pending().erase(fetch);
    emscripten_fetch_close(fetch);
}

void onSuccess(emscripten_fetch_t* fetch) {
    const auto it = pending().find(fetch);
    if (it != pending().end()) {
        if (auto transfer = awaited(it->second)) {
            transfer->responseCode = fetch->status;
            transfer->statusLine = statusLine(*fetch);
            if (fetch->numBytes > transfer->maxBytes) {
                transfer->error = tooLargeText(transfer->maxBytes);
            } else {
                transfer->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
                transfer->succeeded = true;
            }
            finished(transfer);
        }
    }
    close(fetch);
}

void onError(emscripten_fetch_t* fetch) {
    const auto it = pending().find(fetch);
    if (it == pending().end())
        return;  // from close(): the request is being closed already
    if (auto transfer = awaited(it->second)) {
        transfer->responseCode = fetch->status;
        if (fetch->status >= 400) {
            // The body of an error page is kept, as curl keeps it.
            transfer->statusLine = statusLine(*fetch);
            transfer->error = transfer->statusLine;
            if (fetch->numBytes <= transfer->maxBytes)
                transfer->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        } else {
            // The browser tells no more than that the request failed; curl's words for it.
            transfer->responseCode = 0;
            const float took =
                std::chrono::duration<float>(Clock::now() - it->second.started).count();
            const bool timedOut = took >= it->second.timeoutSeconds;
            transfer->error = timedOut ? "Timeout was reached" : "Couldn't connect to server";
            if (timedOut)
                transfer->timeoutSeenAfter = it->second.timeoutSeconds;
        }
        finished(transfer);
    }
    close(fetch);
}

// A body past the limit stops the request as soon as its size shows.
void onProgress(emscripten_fetch_t* fetch) {
    const auto it = pending().find(fetch);
    if (it == pending().end())
        return;
    auto transfer = awaited(it->second);
    const std::uint64_t size = std::max(fetch->totalBytes, fetch->dataOffset + fetch->numBytes);
    if (transfer && size <= transfer->maxBytes)
        return;
    if (transfer) {
        transfer->error = tooLargeText(transfer->maxBytes);
        finished(transfer);
    }
    abortRequest(fetch->id);
    close(fetch);
}

class FetchTransfers final : public TransferBackend {
public:
    explicit FetchTransfers(const WebRequestSettings& settings) : settings_(settings) {}

    void start(const std::shared_ptr<Transfer>& transfer) override {
        const std::string& url = transfer->url;
        if (!url.starts_with("http://") && !url.starts_with("https://")) {
            transfer->done = true;
            transfer->error = "Unsupported protocol";
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // The browser has one timeout for the whole request; the longer of the two holds.
        const float timeout =
            std::max(settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds);
        attr.timeoutMSecs = static_cast<unsigned long>(std::lround(std::max(0.0f, timeout) * 1000));
        attr.onsuccess = onSuccess;
        attr.onerror = onError;
        attr.onprogress = onProgress;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
        if (!fetch) {
            transfer->done = true;
            transfer->error = "The request could not be started";
            return;
        }
        pending()[fetch] = {transfer, Clock::now(), timeout};
    }

    // The browser finishes transfers by itself, between the page's turns.
    void poll() override {}
    bool wait(std::chrono::milliseconds) override { return false; }

    // A cancelled request's answer is dropped when it comes: the browser's request stays
    // until then, so that its handlers never write to memory that went.
    void release(Transfer&) override {}

private:
    WebRequestSettings settings_;
};

}  // namespace

std::unique_ptr<TransferBackend> makeTransferBackend(const WebRequestSettings& settings) {
    return std::make_unique<FetchTransfers>(settings);
}

}  // namespace lapline::net::detail
