#include "engine/net/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Transfer.h"

namespace lapline::net {

namespace {

std::atomic<std::uint64_t> g_startedInProcess{0};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string tooLargeText(std::size_t maxBytes) {
    return "Response body larger than " + std::to_string(maxBytes) + " bytes";
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<detail::Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Keeps the status line of the last response (a redirect brings several).
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<detail::Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        transfer.statusLine = line;
        // A new response: what an earlier one sent is not its body.
        transfer.body.clear();
    }
    return bytes;
}

long milliseconds(float seconds) {
    return std::lround(std::max(0.0f, seconds) * 1000.0f);
}

}  // namespace

WebRequests::WebRequests(WebRequestSettings settings) : settings_(std::move(settings)) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

WebRequests::~WebRequests() {
    for (const auto& transfer : active_) {
        curl_multi_remove_handle(multi_, transfer->easy);
        if (!transfer->done) {
            transfer->done = true;
            transfer->error = "Request cancelled";
            transfer->job.cancel();
        }
    }
    active_.clear();
    curl_multi_cleanup(multi_);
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

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (!easy) {
        transfer->done = true;
        transfer->error = "Out of memory";
        return WebRequest(std::move(transfer));
    }
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     milliseconds(settings_.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(settings_.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A transfer let go while its name is being looked up leaves the resolver thread to finish
    // alone, rather than waiting (up to the system's DNS timeout) for it.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    // Sizes are checked after decompression, in onBody.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lapline");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        transfer->done = true;
        transfer->error = "The request could not be started";
        return WebRequest(std::move(transfer));
    }
    if (world_) {
        // Bounded by curl's own timeout; past it the request counts as timed out.
        const double patience =
            std::max(settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds) + 1.0;
        transfer->job = world_->beginOutsideJob(
            kSimulatedLatency, patience, [weak = std::weak_ptr<detail::Transfer>(transfer)] {
                if (auto t = weak.lock(); t && !t->done) {
                    t->cancelled = t->done = true;
                    t->error = curl_easy_strerror(CURLE_OPERATION_TIMEDOUT);
                }
            });
    }
    active_.push_back(transfer);
    // Starts connecting now rather than at the next poll: a loopback answer then comes a
    // frame sooner.
    int running = 0;
    curl_multi_perform(multi_, &running);
    return WebRequest(std::move(transfer));
}

void WebRequests::poll() {
    if (active_.empty())
        return;
    // One look at every socket and at curl's next timer: in most frames nothing is ready, and
    // the transfers are not stepped one by one.
    int ready = 0;
    long due = -1;
    curl_multi_wait(multi_, nullptr, 0, 0, &ready);
    curl_multi_timeout(multi_, &due);
    int running = 0;
    if (ready > 0 || due == 0)
        curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* user = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        finish(*static_cast<detail::Transfer*>(user), message->data.result);
    }
    // Finished and cancelled transfers leave the multi handle.
    std::erase_if(active_, [this](const std::shared_ptr<detail::Transfer>& t) {
        if (!t->finished && !t->cancelled)
            return false;
        curl_multi_remove_handle(multi_, t->easy);
        if (!t->cancelled)
            deliver(t);
        return true;
    });
}

bool WebRequests::awaitOutsideWork(World&, std::chrono::milliseconds most) {
    if (active_.empty())
        return false;
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(most.count()), nullptr);
    poll();
    return true;
}

void WebRequests::deliver(const std::shared_ptr<detail::Transfer>& transfer) {
    if (!transfer->job) {
        transfer->done = true;
        return;
    }
    // A timeout is seen when it ran out: the connection's limit when the request was never
    // sent (no name, no connection), the whole request's otherwise.
    double notSooner = 0;
    if (transfer->timedOut) {
        long sent = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_REQUEST_SIZE, &sent);
        notSooner = sent > 0
                        ? settings_.totalTimeoutSeconds
                        : std::min(settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds);
    }
    transfer->job.finish(
        [transfer] {
            if (!transfer->cancelled)
                transfer->done = true;
        },
        notSooner);
}

void WebRequests::finish(detail::Transfer& transfer, int result) {
    if (transfer.cancelled || transfer.finished)
        return;
    transfer.finished = true;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.responseCode);
    const auto code = static_cast<CURLcode>(result);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        transfer.error = tooLargeText(transfer.maxBytes);
        transfer.body.clear();
    } else if (code != CURLE_OK) {
        transfer.error = curl_easy_strerror(code);
        transfer.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        transfer.body.clear();
    } else if (transfer.responseCode >= 400) {
        transfer.error = transfer.statusLine.empty()
                             ? "HTTP " + std::to_string(transfer.responseCode)
                             : transfer.statusLine;
    } else {
        transfer.succeeded = true;
    }
}

}  // namespace lapline::net
