#include "services/analytics/AppsFlyerClient.h"

#include "engine/core/Log.h"
#include "services/analytics/EventJson.h"
#include "services/analytics/LaterFrame.h"

namespace lapline::services {

namespace {

// Keys are never written anywhere; whether one was given is enough to read a log.
const char* secretState(const std::string& secret) {
    return secret.empty() ? "empty" : "set";
}

}  // namespace

void AppsFlyerClient::setIsDebug(bool debug) {
    log_.record("AppsFlyer", "setIsDebug", {{"debug", debug}});
}

void AppsFlyerClient::initSDK(const std::string& devKey, const std::string& appId,
                              IAppsFlyerConversionData* receiver) {
    log_.record("AppsFlyer", "initSDK",
                {{"devKey", secretState(devKey)},
                 {"appId", secretState(appId)},
                 {"receiver", receiver != nullptr}});
    receiver_ = receiver;
}

void AppsFlyerClient::startSDK() {
    log_.record("AppsFlyer", "startSDK");
    started_ = true;
}

void AppsFlyerClient::sendEvent(const std::string& eventName, const TextMap& eventValues) {
    log_.record("AppsFlyer", "sendEvent",
                {{"eventName", eventName}, {"eventValues", toJson(eventValues)}});
}

void AppsFlyerClient::AFLog(const std::string& methodName, const std::string& text) {
    log_.record("AppsFlyer", "AFLog", {{"methodName", methodName}, {"text", text}});
}

void AppsFlyerClient::recordCrossPromoteImpression(const std::string& appId,
                                                   const std::string& campaign,
                                                   const TextMap& parameters) {
    log_.record("AppsFlyer", "recordCrossPromoteImpression",
                {{"appId", appId}, {"campaign", campaign}, {"parameters", toJson(parameters)}});
}

void AppsFlyerClient::attributeAndOpenStore(
    const std::string& appId, const std::string& campaign, const TextMap& parameters,
    std::function<void(const std::string&)> onOpenStoreLinkGenerated) {
    log_.record("AppsFlyer", "attributeAndOpenStore",
                {{"appId", appId}, {"campaign", campaign}, {"parameters", toJson(parameters)}});
    if (!onOpenStoreLinkGenerated)
        return;
    const std::string link = "market://details?id=" + appId;
    if (!runOnLaterFrame([link, handler = std::move(onOpenStoreLinkGenerated)] { handler(link); }))
        log::error("AppsFlyer client: no running engine, the store link cannot be delivered");
}

void AppsFlyerClient::forgetReceiver(const IAppsFlyerConversionData* receiver) {
    if (receiver_ == receiver)
        receiver_ = nullptr;
}

void AppsFlyerClient::reset() {
    receiver_ = nullptr;
    started_ = false;
}

}  // namespace lapline::services
