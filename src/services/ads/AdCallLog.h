#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lapline::services::ads {

// One call the ads package received: "InterstitialAd.loadAd", its arguments in call order.
struct AdCall {
    std::string call;
    nlohmann::ordered_json arguments;
};

// Every call made to the ads package, the latest kMemoryLimit of them, so tests can read what
// was asked and in which order. Main thread only.
class AdCallLog {
public:
    static constexpr size_t kMemoryLimit = 10000;

    void record(std::string call,
                nlohmann::ordered_json arguments = nlohmann::ordered_json::object());
    std::vector<AdCall> calls() const { return {calls_.begin(), calls_.end()}; }
    // The calls whose name starts with `prefix` ("RewardedAd." or "RewardedAd.show").
    std::vector<AdCall> calls(std::string_view prefix) const;
    size_t count(std::string_view call) const;
    // Names only, in order: the shape of a conversation at a glance.
    std::vector<std::string> names(std::string_view prefix = "") const;
    void clear() { calls_.clear(); }

private:
    std::deque<AdCall> calls_;
};

}  // namespace lapline::services::ads
