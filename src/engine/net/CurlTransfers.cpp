// The desktop's transfers: one libcurl multi handle, polled once a frame.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/net/Transfer.h"
#include "engine/net/WebRequestSettings.h"

namespace lapline::net::detail {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What curl's callbacks write into: the transfer, and whether its body outgrew the limit.
struct Easy {
    CURL* handle = nullptr;
    std::shared_ptr<Transfer> transfer;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& easy = *static_cast<Easy*>(user);
    Transfer& transfer = *easy.transfer;
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        easy.tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Keeps the status line of the last response (a redirect brings several).
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    Transfer& transfer = *static_cast<Easy*>(user)->transfer;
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

class CurlTransfers final : public TransferBackend {
public:
    explicit CurlTransfers(const WebRequestSettings& settings) : settings_(settings) {
        initCurlOnce();
        multi_ = curl_multi_init();
    }
    ~CurlTransfers() override {
        for (auto& [transfer, easy] : easy_) {
            curl_multi_remove_handle(multi_, easy.handle);
            curl_easy_cleanup(easy.handle);
        }
        curl_multi_cleanup(multi_);
    }

    void start(const std::shared_ptr<Transfer>& transfer) override {
        CURL* handle = curl_easy_init();
        if (!handle) {
            transfer->done = true;
            transfer->error = "Out of memory";
            return;
        }
        Easy& easy = easy_[transfer.get()];
        easy.handle = handle;
        easy.transfer = transfer;
        curl_easy_setopt(handle, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         milliseconds(settings_.connectTimeoutSeconds));
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(settings_.totalTimeoutSeconds));
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
        // A transfer let go while its name is being looked up leaves the resolver thread to
        // finish alone, rather than waiting (up to the system's DNS timeout) for it.
        curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
#endif
        // Sizes are checked after decompression, in onBody.
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(transfer->maxBytes));
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "Lapline");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &easy);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &easy);
        curl_easy_setopt(handle, CURLOPT_PRIVATE, &easy);
        if (curl_multi_add_handle(multi_, handle) != CURLM_OK) {
            transfer->done = true;
            transfer->error = "The request could not be started";
            curl_easy_cleanup(handle);
            easy_.erase(transfer.get());
            return;
        }
        // Starts connecting now rather than at the next poll: a loopback answer then comes a
        // frame sooner.
        int running = 0;
        curl_multi_perform(multi_, &running);
    }

    void poll() override {
        if (easy_.empty())
            return;
        // One look at every socket and at curl's next timer: in most frames nothing is ready,
        // and the transfers are not stepped one by one.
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
            finish(*static_cast<Easy*>(user), message->data.result);
        }
    }

    bool wait(std::chrono::milliseconds most) override {
        if (easy_.empty())
            return false;
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(most.count()), nullptr);
        return true;
    }

    void release(Transfer& transfer) override {
        const auto it = easy_.find(&transfer);
        if (it == easy_.end())
            return;
        curl_multi_remove_handle(multi_, it->second.handle);
        curl_easy_cleanup(it->second.handle);
        easy_.erase(it);
    }

private:
    void finish(Easy& easy, CURLcode code) const {
        Transfer& transfer = *easy.transfer;
        if (transfer.cancelled || transfer.finished)
            return;
        curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &transfer.responseCode);
        if (easy.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            transfer.error = tooLargeText(transfer.maxBytes);
            transfer.body.clear();
        } else if (code != CURLE_OK) {
            transfer.error = curl_easy_strerror(code);
            transfer.body.clear();
            if (code == CURLE_OPERATION_TIMEDOUT) {
                // The connection's limit when the request was never sent (no name, no
                // connection), the whole request's otherwise.
                long sent = 0;
                curl_easy_getinfo(easy.handle, CURLINFO_REQUEST_SIZE, &sent);
                transfer.timeoutSeenAfter = sent > 0 ? settings_.totalTimeoutSeconds
                                                     : std::min(settings_.connectTimeoutSeconds,
                                                                settings_.totalTimeoutSeconds);
            }
        } else if (transfer.responseCode >= 400) {
            transfer.error = transfer.statusLine.empty()
                                 ? "HTTP " + std::to_string(transfer.responseCode)
                                 : transfer.statusLine;
        } else {
            transfer.succeeded = true;
        }
        finished(easy.transfer);
    }

    WebRequestSettings settings_;
    CURLM* multi_ = nullptr;
    std::map<const Transfer*, Easy> easy_;
};

}  // namespace

std::unique_ptr<TransferBackend> makeTransferBackend(const WebRequestSettings& settings) {
    return std::make_unique<CurlTransfers>(settings);
}

}  // namespace lapline::net::detail
