#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lapline {

// Where the race reaches the ads facade and the analytics manager. Both hooks are empty
// until those systems exist; an empty hook means the call does nothing, exactly as when the
// ads facade has no instance. The ads and analytics code fill them at their start-up.
struct RaceServices {
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using LogEventFn = std::function<void(const std::string& category, const std::string& action,
                                          const std::string& label, std::int32_t value,
                                          const Parameters& parameters)>;

    // Shows an interstitial when the ads facade is present.
    static std::function<void()> showInterstitial;
    // The analytics manager's LogEvent.
    static LogEventFn logEvent;

    static void interstitial() {
        if (showInterstitial)
            showInterstitial();
    }
    static void event(const std::string& category, const std::string& action,
                      const std::string& label, std::int32_t value, const Parameters& parameters) {
        if (logEvent)
            logEvent(category, action, label, value, parameters);
    }
};

}  // namespace lapline
