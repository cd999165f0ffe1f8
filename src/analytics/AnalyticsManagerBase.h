#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/eAnalyticsServices.h"
#include "analytics/kv.h"
#include "engine/core/Event.h"
#include "sdk/singletons/ExecutionOrder.h"
#include "sdk/singletons/Singleton.h"
#include "services/analytics/AppsFlyerClient.h"
#include "services/analytics/FirebaseClient.h"
#include "services/analytics/OrderedMap.h"

namespace TovarnSDKSlim {

class AnalyticsManager;

// The one place through which the game reports events, screens and user properties. It
// initialises the services its flags enable and fans every event out to each one that is
// enabled and initialised. Reached through AnalyticsManager::Instance(). Main thread only: the
// Firebase check completes on a worker thread and is handed to the main thread before the
// manager acts on it.
class AnalyticsManagerBase : public Singleton<AnalyticsManager>,
                             public lapline::services::IAppsFlyerConversionData {
public:
    static constexpr ExecutionOrderAttribute executionOrder{eExecutionOrderBase::AnalyticsManager};

    using AppMetricaPairs = std::vector<std::pair<std::string, lapline::services::EventValue>>;

    AnalyticsManagerBase();

    // --- set in the scene ---
    bool SendGameLaunchEvent = true;
    bool SendGameLaunchEventAppsFlyer = false;
    bool SendAdsEventsAppsFlyer = false;
    bool SendiAPEventsAppsFlyer = false;
    eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
    // The keys and store ids start from the analytics settings (config/analytics.json), so
    // none of them is written in code.
    std::string ApsFlyerDevKey;
    std::string GooglePlayId;
    std::string AppStoreId;
    bool IsCurrentLevelZeroBased = true;
    bool statechanged = false;

    // Raised once Firebase is ready; process-wide and never emptied.
    static lapline::Event<> OnFirebaseInitializedEvent;

    bool IsGoogleAnalyticsEnabled() const;
    bool IsFirebaseAnalyticsEnabled() const;
    bool IsGameAnalyticsEnabled() const;
    bool IsFacebookAnalyticsEnabled() const;
    bool IsAppsFlyerEnabled() const;
    bool IsAdsEnabled() const;

    // --- the AppsFlyer conversion-data receiver ---
    void onConversionDataSuccess(const std::string& conversionData) final;
    void onConversionDataFail(const std::string& error) final;
    void onAppOpenAttribution(const std::string& attributionData) final;
    void onAppOpenAttributionFailure(const std::string& error) final;

    virtual void InitAppsFlyer();
    virtual void InitAnalyticServices();
    virtual void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
    virtual void OnGameAnalyticsInitialized() {}
    virtual void OnFacebookAnalyticsInitialized() {}

protected:
    virtual void LogAppLaunchEvent();

public:
    virtual void LevelLoaded() {}
    virtual void LevelStarted() {}
    virtual void LevelCompleted() {}
    virtual void LevelFailed() {}
    virtual void LevelContinued() {}

    virtual void LogRateUsEvent(const std::string& i_RateUsResult, std::int32_t i_NumberOfStars);
    virtual void LogRateUsEvent(const std::string& i_RateUsResult);
    virtual void LogOpenUrlEvent();

    // Callers with nothing else pass label "None", value 0 and an empty array.
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                          const std::string& i_EventLabel, std::int64_t i_Value,
                          const std::vector<TovarnSDKSlim::kv>& i_FirebaseEventTypes);
    // An absent action or label is left out of the design id; an empty one is not.
    virtual void LogGameAnalyticsEvent(const std::optional<std::string>& i_EventCategory,
                                       const std::optional<std::string>& i_EventAction,
                                       const std::optional<std::string>& i_EventLabel,
                                       float i_Value,
                                       const std::vector<TovarnSDKSlim::kv>& i_FirebaseEventTypes);
    virtual void LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                const std::string& i_StackTrace);
    // Sends nothing here; a subclass may.
    virtual void LogAppMetricaEvent(const std::string& i_EventName,
                                    const AppMetricaPairs& i_KeyPairs);

protected:
    virtual void LogBannerShownSuccess(const std::string& i_PlacementName);
    virtual void LogInterstitialShownSuccess(const std::string& i_PlacementName);
    virtual void LogRewardVideoShownSuccess(const std::string& i_PlacementName);

public:
    void LogScreen(const std::string& i_ScreenName);
    void SetProperty(const std::string& i_Key, const std::string& i_Value);
    void LogEventCritical(const std::string& i_EventAction, const std::string& i_EventLabel,
                          std::int64_t i_Value);
    void LogAppsFlyerEvent(const std::string& i_EventName,
                           const lapline::services::TextMap& i_EventValue);
    void LogLevelProgress(const std::vector<TovarnSDKSlim::kv>& i_Params);
    void LogOpenFromNotification(const std::string& i_Name);

    void InitFirebase();
    // `i_OnInitialized` may be empty.
    void FacebookInit(std::function<void()> i_OnInitialized);
    void OnAppLaunch();
    void InitAppMetricaParamsDic();

    // Parameter factories: each fills m_DummyKV and returns a copy of it.
    TovarnSDKSlim::kv kv(const std::string& i_Key, const std::string& i_Value);
    TovarnSDKSlim::kv kv(const std::string& i_Key, const char* i_Value);
    TovarnSDKSlim::kv kv(const std::string& i_Key, std::int32_t i_Value);
    TovarnSDKSlim::kv kv(const std::string& i_Key, float i_Value);
    TovarnSDKSlim::kv kv(const std::string& i_Key, bool i_Value);  // "True" or "False"

protected:
    // Event vocabulary. k_AM_ names are AppMetrica's, k_AF_ names AppsFlyer's.
    static constexpr char k_AM_LevelStart[] = "level_start";
    static constexpr char k_AM_LevelFinish[] = "level_finish";
    static constexpr char k_AM_SkinUnlock[] = "skin_unlock";
    static constexpr char k_AM_iAPPurchased[] = "payment_succeed";
    static constexpr char k_AM_iAPWindow[] = "no_ads_window";
    static constexpr char k_AM_Store[] = "store";
    static constexpr char k_AM_SlotMachine[] = "slot_machine";
    static constexpr char k_AM_RateUs[] = "rate_us";
    static constexpr char k_AM_AdsWatched[] = "video_ads_watch";
    static constexpr char k_AF_AppLaunch[] = "app_launch";
    static constexpr char k_AF_LevelStart[] = "level_start";
    static constexpr char k_AF_LevelComplete[] = "level_complete";
    static constexpr char k_AF_LevelFail[] = "level_fail";
    static constexpr char k_AF_LevelCompleteAppsFlyerFormat[] = "af_level_{0}";
    static constexpr char k_AF_Purchase[] = "af_purchase";
    static constexpr char k_AF_AdRewardVideo[] = "ad_reward";
    static constexpr char k_AF_AdInterstitial[] = "ad_intersititial";
    static constexpr char k_AF_AdBanner[] = "ad_banner";
    static constexpr char k_AdRewardVideo[] = "ad_reward";
    static constexpr char k_AdInterstitial[] = "ad_intersititial";
    static constexpr char k_AdBanner[] = "ad_banner";
    static constexpr char k_AF_SpentCredits[] = "af_spent_credits";
    static constexpr char k_AdShow[] = "ad_show";

    // Hooks of the singleton; each calls the base first.
    void OnAwakeEvent() override;
    void onFirstFrame() override;
    void onDestroyed() override;
    // The pause handler.
    void onAppPause(bool paused) override;

    std::string GetFacebookAppIds() const;

    bool m_IsGameAnalyticsInitialized = false;
    bool m_IsFirebaseInitialized = false;
    bool m_IsFacebookAnalyticsInitialized = false;
    bool m_IsAppsFlyerInitialized = false;
    lapline::services::ParameterMap m_AppMetricaParams;
    lapline::services::ParameterMap m_AnalyticsDictionary;
    lapline::services::TextMap m_FbPropertyDictionary;

private:
    static constexpr char k_Type[] = "Type";
    static constexpr char k_Placement[] = "Placement";
    static constexpr char k_Success[] = "Success";

    void logAppLaunchEventDelayed();
    void OnFirebaseInitialized();
    void StateChange();
    // Main thread: what InitFirebase does once the check has completed.
    void OnDependencyCheckCompleted(lapline::services::DependencyStatus i_Status);

    bool IsFirebaseLive() const;
    bool IsFacebookLive() const;
    bool IsGameAnalyticsLive() const;

    std::int32_t CurrentLevel = 0;
    std::vector<lapline::services::FirebaseParameter> m_ParametersList;
    TovarnSDKSlim::kv m_DummyKV;
    std::string m_AppMetricaTupleLogs;
};

}  // namespace TovarnSDKSlim
