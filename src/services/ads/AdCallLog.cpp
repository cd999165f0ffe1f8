/*
 * Keeps a bounded, ordered list of named calls and answers questions about it by scanning from
 * oldest to newest; calls and names match a prefix, while count needs the exact name.
 */
#include "services/ads/AdCallLog.h"

#include <algorithm>

namespace lapline::services::ads {

void AdCallLog::record(std::string call, nlohmann::ordered_json arguments) {
    calls_.push_back({std::move(call), std::move(arguments)});
    // One entry goes in per call, so dropping one is enough: the 10001st pushes out the first.
    if (calls_.size() > kMemoryLimit)
        calls_.pop_front();
}

std::vector<AdCall> AdCallLog::calls(std::string_view prefix) const {
    std::vector<AdCall> found;
    for (const AdCall& c : calls_) {
        if (c.call.starts_with(prefix))
            found.push_back(c);
    }
    return found;
}

size_t AdCallLog::count(std::string_view call) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                             [&](const AdCall& c) { return c.call == call; }));
}

std::vector<std::string> AdCallLog::names(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const AdCall& c : calls_) {
        if (c.call.starts_with(prefix))
            found.push_back(c.call);
    }
    return found;
}

}  // namespace lapline::services::ads
