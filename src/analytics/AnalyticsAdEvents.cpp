// The manager's ready-made events: ads shown, the rating answer, the store link and the
// application pause.
#include "analytics/AnalyticsManagerBase.h"
#include "services/analytics/AnalyticsClients.h"

namespace TovarnSDKSlim {

namespace services = lapline::services;

namespace {

constexpr char kNetwork[] = "Network";
// The AppsFlyer ad events below carry this fixed name; the network that served the ad is not
// passed in.
constexpr char kAdNetworkName[] = "ironSource";
// LogEvent compares its label with the same text to choose the Facebook entry, so the two
// constants must stay equal.
constexpr char kNone[] = "None";

}  // namespace

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_PlacementName) {
    // Inside the class, kv names the factory methods and hides the type, hence the qualified type
    // name. The factories share one scratch object but return it by value, so each element keeps
    // its own key and value.
    const std::vector<TovarnSDKSlim::kv> parameters = {
        kv(k_Type, "banner"), kv(k_Placement, i_PlacementName), kv(k_Success, "true")};
    LogEvent(k_AdShow, "banner", "true", 0, parameters);
    // AppsFlyer gets two events per ad: one named after the ad format and the common k_AdShow. The
    // flag only allows sending; LogAppsFlyerEvent still drops both until AppsFlyer is initialized.
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdBanner,
                          {{kNetwork, kAdNetworkName}, {k_Placement, i_PlacementName}});
        LogAppsFlyerEvent(k_AdShow, {{kNetwork, kAdNetworkName},
                                     {k_Type, "banner"},
                                     {k_Placement, i_PlacementName},
                                     {k_Success, "true"}});
    }
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_PlacementName) {
    const std::vector<TovarnSDKSlim::kv> parameters = {
        kv(k_Type, "interstitial"), kv(k_Placement, i_PlacementName), kv(k_Success, "true")};
    // With GameAnalytics live, this call already sends it an event ending in ":interstitial:true";
    // the design event after it adds the placement, which that id lacks.
    LogEvent(k_AdShow, "interstitial", "true", 0, parameters);
    // Sent whatever the service flags say.
    services::gameAnalytics().newDesignEvent("ad_show:interstitial:" + i_PlacementName);
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdInterstitial,
                          {{kNetwork, kAdNetworkName}, {k_Placement, i_PlacementName}});
        LogAppsFlyerEvent(
            k_AdShow,
            {{kNetwork, kAdNetworkName}, {k_Placement, i_PlacementName}, {k_Success, "true"}});
    }
}

void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_PlacementName) {
    // The last entry takes the bool overload of kv, which stores the text "True".
    const std::vector<TovarnSDKSlim::kv> parameters = {
        kv(k_Type, "reward"), kv(k_Placement, i_PlacementName), kv(k_Success, true)};
    LogEvent(k_AdShow, "rewardVideo", "True", 0, parameters);
    services::gameAnalytics().newDesignEvent("ad_show:rewardVideo:" + i_PlacementName);
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdRewardVideo,
                          {{kNetwork, kAdNetworkName}, {k_Placement, i_PlacementName}});
        LogAppsFlyerEvent(k_AdShow, {{kNetwork, kAdNetworkName},
                                     {k_Type, "reward"},
                                     {k_Placement, i_PlacementName},
                                     {k_Success, "true"}});
    }
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult,
                                          std::int32_t i_NumberOfStars) {
    // With no parameters, Firebase gets category, action and label as they are. A result of
    // "later" gives Facebook the entry RateUs = later and GameAnalytics the id
    // "RateUs:later:None". The star count travels only in the AppMetrica pairs.
    LogEvent("RateUs", i_RateUsResult, kNone, 0, {});
    LogAppMetricaEvent(k_AM_RateUs, {{"rate_result", i_NumberOfStars}});
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult) {
    LogEvent("RateUs", i_RateUsResult, kNone, 0, {});
    LogAppMetricaEvent(k_AM_RateUs, {{"rate_result", i_RateUsResult}});
}

void AnalyticsManagerBase::LogOpenUrlEvent() {
    // Both texts are "None", so the Facebook entry is OpenUrlAppPage = None.
    LogEvent("OpenUrlAppPage", kNone, kNone, 0, {});
}

void AnalyticsManagerBase::onAppPause(bool paused) {
    const std::string state = paused ? "True" : "False";
    // The state is part of the screen name, so pausing and resuming show up as two screens,
    // OnApplicationPause_True and OnApplicationPause_False.
    LogScreen("OnApplicationPause_" + state);
    LogEvent("OnApplicationPause", state, kNone, 0, {});
    // Only a resume activates the app again, and only once the Facebook client is initialized.
    if (!paused && services::facebook().isInitialized())
        services::facebook().activateApp();
}

}  // namespace TovarnSDKSlim
