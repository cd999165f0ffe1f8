#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace lapline::net::detail {

// What a request and the system that drives it share about one transfer.
struct Transfer {
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
    }

    CURL* easy = nullptr;
    std::string url;
    std::size_t maxBytes = 0;
    std::string body;
    std::string statusLine;  // of the last response, as received
    bool tooLarge = false;
    bool done = false;
    bool cancelled = false;  // the owner let go: the system drops it at its next poll
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
};

}  // namespace lapline::net::detail
