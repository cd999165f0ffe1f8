#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "engine/core/OutsideWork.h"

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
    bool finished = false;   // curl is through with it; the fields below are filled
    bool done = false;       // the game sees it finished
    bool cancelled = false;  // the owner let go: the system drops it at its next poll
    bool succeeded = false;
    bool timedOut = false;
    long responseCode = 0;
    std::string error;
    OutsideJob job;  // what the world awaits of it; none without a world
};

}  // namespace lapline::net::detail
