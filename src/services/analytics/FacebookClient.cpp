#include "services/analytics/FacebookClient.h"

#include "engine/core/Log.h"
#include "services/analytics/EventJson.h"
#include "services/analytics/LaterFrame.h"

namespace lapline::services {

void FacebookClient::init(std::function<void()> onInitComplete,
                          std::function<void(bool)> onHideUnity,
                          std::optional<std::string> authResponse) {
    log_.record("Facebook", "init",
                {{"onInitComplete", static_cast<bool>(onInitComplete)},
                 {"onHideUnity", static_cast<bool>(onHideUnity)},
                 {"authResponse", authResponse.has_value()}});
    const bool scheduled = runOnLaterFrame(
        [this, generation = generation_, onInitComplete = std::move(onInitComplete)] {
            if (generation != generation_)
                return;
            initialized_ = true;
            if (onInitComplete)
                onInitComplete();
        });
    if (!scheduled)
        log::error("Facebook client: no running engine, initialisation cannot complete");
}

void FacebookClient::activateApp() {
    log_.record("Facebook", "activateApp");
}

void FacebookClient::logAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                 const ParameterMap& parameters) {
    nlohmann::ordered_json value = nullptr;
    if (valueToSum)
        value = *valueToSum;
    log_.record(
        "Facebook", "logAppEvent",
        {{"logEvent", logEvent}, {"valueToSum", value}, {"parameters", toJson(parameters)}});
}

void FacebookClient::setUserId(const std::string& userId) {
    log_.record("Facebook", "setUserId", {{"userId", userId}});
}

void FacebookClient::updateUserProperties(const TextMap& properties) {
    log_.record("Facebook", "updateUserProperties", {{"properties", toJson(properties)}});
}

void FacebookClient::reset(std::vector<std::string> appIds) {
    initialized_ = false;
    ++generation_;
    appIds_ = std::move(appIds);
}

}  // namespace lapline::services
