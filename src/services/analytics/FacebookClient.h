#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsCallLog.h"
#include "services/analytics/OrderedMap.h"

namespace lapline::services {

// Local stand-in for Facebook app events: it records every call it receives. Initialisation
// completes on a later frame. Main thread only.
class FacebookClient {
public:
    explicit FacebookClient(AnalyticsCallLog& log) : log_(log) {}

    bool isInitialized() const { return initialized_; }
    // `onInitComplete` runs on a later frame, once the client reports itself initialised.
    void init(std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideUnity = nullptr,
              std::optional<std::string> authResponse = std::nullopt);
    void activateApp();
    // `valueToSum` absent: the event carries no value to sum.
    void logAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const ParameterMap& parameters);
    void setUserId(const std::string& userId);
    void updateUserProperties(const TextMap& properties);

    // The configured app ids; never recorded.
    const std::vector<std::string>& appIds() const { return appIds_; }
    void setAppIds(std::vector<std::string> ids) { appIds_ = std::move(ids); }

    // Back to a new, uninitialised client; initialisations still pending are dropped.
    void reset(std::vector<std::string> appIds);

private:
    AnalyticsCallLog& log_;
    bool initialized_ = false;
    std::uint64_t generation_ = 0;
    std::vector<std::string> appIds_;
};

}  // namespace lapline::services
