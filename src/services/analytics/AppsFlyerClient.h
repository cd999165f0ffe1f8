#pragma once

#include <functional>
#include <string>

#include "services/analytics/AnalyticsCallLog.h"
#include "services/analytics/OrderedMap.h"

namespace lapline::services {

// What the attribution client calls back with conversion and attribution data.
class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// Local stand-in for the AppsFlyer attribution client: it records every call it receives.
// The developer key and app id are recorded only as set or empty. Main thread only.
class AppsFlyerClient {
public:
    explicit AppsFlyerClient(AnalyticsCallLog& log) : log_(log) {}

    void setIsDebug(bool debug);
    // An empty app id where the platform's client takes none.
    void initSDK(const std::string& devKey, const std::string& appId,
                 IAppsFlyerConversionData* receiver);
    void startSDK();
    bool started() const { return started_; }
    void sendEvent(const std::string& eventName, const TextMap& eventValues);
    // The client's log function.
    void AFLog(const std::string& methodName, const std::string& text);

    // Cross-promotion.
    void recordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                      const TextMap& parameters);
    // The generated store link reaches `onOpenStoreLinkGenerated` on a later frame; the
    // caller keeps the handler safe to call until then.
    void attributeAndOpenStore(
        const std::string& appId, const std::string& campaign, const TextMap& parameters,
        std::function<void(const std::string& link)> onOpenStoreLinkGenerated);

    // The registered receiver, or nullptr. A receiver that goes away calls forgetReceiver.
    IAppsFlyerConversionData* receiver() const { return receiver_; }
    void forgetReceiver(const IAppsFlyerConversionData* receiver);

    // Back to a new, unstarted client.
    void reset();

private:
    AnalyticsCallLog& log_;
    IAppsFlyerConversionData* receiver_ = nullptr;
    bool started_ = false;
};

}  // namespace lapline::services
