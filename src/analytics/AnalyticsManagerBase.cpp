// Set-up of the analytics manager: service initialisation, the app-launch property and the
// AppsFlyer receiver.
#include "analytics/AnalyticsManagerBase.h"

#include <fmt/core.h>

#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "services/analytics/AnalyticsClients.h"

namespace TovarnSDKSlim {

namespace services = lapline::services;
namespace log = lapline::log;

namespace {
// A platform's check takes a moment; a headless frame waits this long for it at most.
constexpr double kDependencyCheckPatience = 10;
}  // namespace

lapline::Event<> AnalyticsManagerBase::OnFirebaseInitializedEvent = [] {
    lapline::Event<> event;
    event.addListener([] {});
    return event;
}();

AnalyticsManagerBase::AnalyticsManagerBase() {
    const auto& settings = services::analyticsSettings();
    ApsFlyerDevKey = settings.ApsFlyerDevKey;
    GooglePlayId = settings.GooglePlayId;
    AppStoreId = settings.AppStoreId;
}

bool AnalyticsManagerBase::IsGoogleAnalyticsEnabled() const {
    return HasFlag(AnalyticsServices, eAnalyticsServices::GoogleAnalytics);
}
bool AnalyticsManagerBase::IsFirebaseAnalyticsEnabled() const {
    return HasFlag(AnalyticsServices, eAnalyticsServices::Firebase);
}
bool AnalyticsManagerBase::IsGameAnalyticsEnabled() const {
    return HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics);
}
bool AnalyticsManagerBase::IsFacebookAnalyticsEnabled() const {
    return HasFlag(AnalyticsServices, eAnalyticsServices::Facebook);
}
bool AnalyticsManagerBase::IsAppsFlyerEnabled() const {
    return HasFlag(AnalyticsServices, eAnalyticsServices::AppsFlyer);
}
bool AnalyticsManagerBase::IsAdsEnabled() const {
    return HasFlag(AnalyticsServices, eAnalyticsServices::EnableAds);
}

bool AnalyticsManagerBase::IsFirebaseLive() const {
    return IsFirebaseAnalyticsEnabled() && m_IsFirebaseInitialized;
}
bool AnalyticsManagerBase::IsFacebookLive() const {
    return IsFacebookAnalyticsEnabled() && m_IsFacebookAnalyticsInitialized;
}
bool AnalyticsManagerBase::IsGameAnalyticsLive() const {
    return IsGameAnalyticsEnabled() && m_IsGameAnalyticsInitialized;
}

// --- lifecycle ---

void AnalyticsManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    InitAnalyticServices();
}

void AnalyticsManagerBase::onFirstFrame() {
    Singleton::onFirstFrame();
    OnAppLaunch();
}

void AnalyticsManagerBase::onDestroyed() {
    Singleton::onDestroyed();
    services::appsFlyer().forgetReceiver(this);
    // The check's completion posts to this manager's engine; let it finish while that lives.
    services::firebase().waitForDependencyCheck();
}

void AnalyticsManagerBase::InitAnalyticServices() {
    if (IsFacebookAnalyticsEnabled()) {
        if (!services::facebook().isInitialized())
            FacebookInit([this] { OnFacebookAnalyticsInitialized(); });
        else
            // An earlier manager initialised the client: without this a manager made after a
            // scene change would never send to Facebook.
            m_IsFacebookAnalyticsInitialized = true;
    }

    if (IsGameAnalyticsEnabled() && !m_IsGameAnalyticsInitialized) {
        m_IsGameAnalyticsInitialized = true;
        services::gameAnalytics().initialize();
        services::gameAnalytics().setErrorReportAllowance(100);
        OnGameAnalyticsInitialized();
    }

    if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized) {
        // The event outlives managers; a handler whose manager is gone does nothing.
        OnFirebaseInitializedEvent.addListener([self = lapline::Ref<AnalyticsManagerBase>(this)] {
            if (AnalyticsManagerBase* manager = self.get())
                manager->logAppLaunchEventDelayed();
        });
        InitFirebase();
    }
}

void AnalyticsManagerBase::FacebookInit(std::function<void()> i_OnInitialized) {
    services::FacebookClient& facebook = services::facebook();
    log::info(fmt::format("FB INIT: {0}", facebook.isInitialized() ? "True" : "False"));
    if (facebook.isInitialized()) {
        facebook.activateApp();
        return;
    }
    facebook.init([self = lapline::Ref<AnalyticsManagerBase>(this),
                   onInitialized = std::move(i_OnInitialized)] {
        AnalyticsManagerBase* manager = self.get();
        if (!manager)
            return;
        manager->m_IsFacebookAnalyticsInitialized = true;
        services::facebook().activateApp();
        if (onInitialized)
            onInitialized();
    });
}

void AnalyticsManagerBase::InitFirebase() {
    // The check's completion is outside work the game awaits: a headless run sees it in the
    // next frame, whatever the worker thread takes.
    const lapline::OutsideJob check = world().beginOutsideJob(0, kDependencyCheckPatience, [] {
        log::error("Firebase-Init: the dependency check did not complete");
    });
    services::firebase().checkAndFixDependenciesAsync(
        [check,
         self = lapline::Ref<AnalyticsManagerBase>(this)](services::DependencyStatus status) {
            // On the client's worker thread: hand over and touch nothing else.
            check.finish([self, status] {
                if (AnalyticsManagerBase* manager = self.get())
                    manager->OnDependencyCheckCompleted(status);
            });
        });
}

void AnalyticsManagerBase::OnDependencyCheckCompleted(services::DependencyStatus i_Status) {
    if (i_Status == services::DependencyStatus::Available) {
        log::info("Firebase-Init: Available");
        services::firebase().setAnalyticsCollectionEnabled(true);
        m_IsFirebaseInitialized = true;
        OnFirebaseInitialized();
    } else {
        log::error(fmt::format("Firebase-Init: Could not resolve all Firebase dependencies: {0}",
                               services::dependencyStatusName(i_Status)));
        m_IsFirebaseInitialized = false;
    }
}

void AnalyticsManagerBase::OnFirebaseInitialized() {
    log::info("Firebase-OnFirebaseInitialized() Setting Crashlytics");
    services::firebase().setCrashlyticsUserId(lapline::device::facts().uniqueIdentifier);
    log::info("Firebase-OnFirebaseInitialized() Invoking OnFirebaseInitializedEvent");
    OnFirebaseInitializedEvent.invoke();
}

void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool /*i_UpdateResult*/) {}

// --- app launch ---

void AnalyticsManagerBase::OnAppLaunch() {
    InitAppsFlyer();
    if (!IsFirebaseAnalyticsEnabled())
        logAppLaunchEventDelayed();
}

void AnalyticsManagerBase::logAppLaunchEventDelayed() {
    invokeLater("LogAppLaunchEvent", 2.0f, [this] { LogAppLaunchEvent(); });
}

void AnalyticsManagerBase::LogAppLaunchEvent() {
    SetProperty("UDID", lapline::device::facts().uniqueIdentifier);
}

void AnalyticsManagerBase::InitAppsFlyer() {
    services::AppsFlyerClient& appsFlyer = services::appsFlyer();
    appsFlyer.setIsDebug(false);
    // Only the iOS client takes an app id: the app's store id there.
    const bool ios = lapline::device::platform() == "IPhonePlayer";
    appsFlyer.initSDK(ApsFlyerDevKey, ios ? AppStoreId : std::string(), this);
    appsFlyer.startSDK();
    m_IsAppsFlyerInitialized = true;
}

void AnalyticsManagerBase::InitAppMetricaParamsDic() {
    m_AppMetricaParams.clear();
    m_AppMetricaParams.add("level", CurrentLevel);
}

std::string AnalyticsManagerBase::GetFacebookAppIds() const {
    const auto& ids = services::facebook().appIds();
    if (ids.empty())
        return {};
    if (ids.size() == 1)
        return ids[0];
    return ids[0] + " " + ids[1];
}

void AnalyticsManagerBase::StateChange() {
    statechanged = true;
}

// --- AppsFlyer conversion-data receiver ---

void AnalyticsManagerBase::onConversionDataSuccess(const std::string& conversionData) {
    services::appsFlyer().AFLog("didReceiveConversionData", conversionData);
}
void AnalyticsManagerBase::onConversionDataFail(const std::string& error) {
    services::appsFlyer().AFLog("didReceiveConversionDataWithError", error);
}
void AnalyticsManagerBase::onAppOpenAttribution(const std::string& attributionData) {
    services::appsFlyer().AFLog("onAppOpenAttribution", attributionData);
}
void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string& error) {
    services::appsFlyer().AFLog("onAppOpenAttributionFailure", error);
}

}  // namespace TovarnSDKSlim
