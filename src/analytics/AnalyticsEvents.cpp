// The analytics manager's event fan-out, screens, user properties and error reports.
#include <fmt/core.h>

#include "analytics/AnalyticsManagerBase.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "services/analytics/AnalyticsClients.h"

namespace TovarnSDKSlim {

namespace services = lapline::services;

namespace {

constexpr char kNone[] = "None";
constexpr char kAppLaunchCategory[] = "LogAppLaunchEvent";

// Wraps whichever type the variant holds. EventValue must be constructible from each alternative
// of kv::Value, or this does not compile.
services::EventValue toFacebook(const kv::Value& value) {
    return std::visit([](const auto& v) { return services::EventValue(v); }, value);
}

}  // namespace

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory,
                                    const std::string& i_EventAction,
                                    const std::string& i_EventLabel, std::int64_t i_Value,
                                    const std::vector<TovarnSDKSlim::kv>& i_FirebaseEventTypes) {
    // Logged before the editor test, so events can be followed in the editor although none is sent
    // from there.
    lapline::log::info(fmt::format("Analytics.LogEvent: {0} {1} {2} {3} FirebaseParams: {4}",
                                   i_EventCategory, i_EventAction, i_EventLabel, i_Value,
                                   i_FirebaseEventTypes.size()));
    if (lapline::device::isEditor())
        return;

    if (IsFirebaseLive()) {
        // With parameters present, Firebase gets only those; action and label go out only when the
        // list is empty. i_Value is not sent to Firebase in either case.
        if (!i_FirebaseEventTypes.empty()) {
            // The list is a member reused between events, so without the clear the previous
            // event's parameters would be sent again.
            m_ParametersList.clear();
            for (const auto& parameter : i_FirebaseEventTypes) {
                // A parameter whose Read gives no value is left out, and the event is still sent
                // with the rest.
                if (auto value = parameter.Read())
                    m_ParametersList.push_back({parameter.key, *value});
            }
            services::firebase().logEvent(i_EventCategory, m_ParametersList);
        } else {
            services::firebase().logEvent(i_EventCategory, i_EventAction, i_EventLabel);
        }
    }

    if (IsFacebookLive()) {
        m_AnalyticsDictionary.clear();
        // The label "None" means there is no label, so category and action form the entry: RateUs,
        // later, None gives RateUs = later. Otherwise action and label do: banner, true gives
        // banner = true.
        if (i_EventLabel == kNone)
            m_AnalyticsDictionary.add(i_EventCategory, i_EventAction);
        else
            m_AnalyticsDictionary.add(i_EventAction, i_EventLabel);
        // The first entry of a key wins, the action/label entry included.
        for (const auto& parameter : i_FirebaseEventTypes) {
            if (auto value = parameter.Read())
                m_AnalyticsDictionary.add(parameter.key, toFacebook(*value));
        }
        services::facebook().logAppEvent(i_EventCategory, std::nullopt, m_AnalyticsDictionary);
    }

    // The launch category is withheld from GameAnalytics only; Firebase and Facebook have already
    // received it above.
    if (IsGameAnalyticsLive() && i_EventCategory != kAppLaunchCategory) {
        // A float holds whole numbers exactly only up to 16,777,216; beyond that the value is
        // rounded, so 16,777,217 arrives as 16,777,216.
        LogGameAnalyticsEvent(i_EventCategory, i_EventAction, i_EventLabel,
                              static_cast<float>(i_Value), i_FirebaseEventTypes);
    }
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(
    const std::optional<std::string>& i_EventCategory,
    const std::optional<std::string>& i_EventAction, const std::optional<std::string>& i_EventLabel,
    float i_Value, const std::vector<TovarnSDKSlim::kv>& /*i_FirebaseEventTypes*/) {
    // Tested again because this method can also be called without going through LogEvent.
    if (!IsGameAnalyticsLive())
        return;
    std::string id = i_EventCategory.value_or(std::string());
    // The label counts only when there is an action: "level", "win", "3" gives "level:win:3",
    // while "level" with a label alone gives "level". An empty but present text still adds its
    // colon, so "level", "", "3" gives "level::3".
    if (i_EventAction) {
        id += ":" + *i_EventAction;
        if (i_EventLabel)
            id += ":" + *i_EventLabel;
    }
    services::gameAnalytics().newDesignEvent(id, i_Value);
}

void AnalyticsManagerBase::LogScreen(const std::string& i_ScreenName) {
    if (!IsFirebaseLive())
        return;
    services::firebase().setCurrentScreen(i_ScreenName, "Custom");
    // Reached only when Firebase is live, so a screen that was not sent leaves no log line either.
    lapline::log::info(fmt::format("Analytics.LogEvent Screen: {0}", i_ScreenName));
}

void AnalyticsManagerBase::SetProperty(const std::string& i_Key, const std::string& i_Value) {
    if (IsFirebaseLive())
        services::firebase().setUserProperty(i_Key, i_Value);
    if (IsFacebookLive()) {
        // Facebook keeps the first value of a key.
        if (!m_FbPropertyDictionary.add(i_Key, i_Value))
            return;
        services::facebook().setUserId(lapline::device::facts().uniqueIdentifier);
        // Sends the whole collected dictionary each time, after the user id has been set.
        services::facebook().updateUserProperties(m_FbPropertyDictionary);
    }
}

void AnalyticsManagerBase::LogEventCritical(const std::string& i_EventAction,
                                            const std::string& i_EventLabel,
                                            std::int64_t /*i_Value*/) {
    // Tests the initialized flag directly instead of IsFirebaseLive and has no editor check,
    // unlike LogEvent.
    if (m_IsFirebaseInitialized)
        services::firebase().logEvent("Critical", i_EventAction, i_EventLabel);
}

void AnalyticsManagerBase::LogGAException(const std::string& i_FuctionName,
                                          const std::string& i_ExMessage,
                                          const std::string& i_StackTrace) {
    if (!IsGameAnalyticsEnabled())
        return;
    services::GameAnalyticsClient& gameAnalytics = services::gameAnalytics();
    // Raised by 5 before the submission, so this report has room even when the allowance is used
    // up: 0 becomes 5 first. Each call raises it again.
    gameAnalytics.setErrorReportAllowance(gameAnalytics.errorReportAllowance() + 5);
    gameAnalytics.submitException(i_FuctionName + " Error: " + i_ExMessage, i_StackTrace);
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_EventName,
                                             const services::TextMap& i_EventValue) {
    // An event that comes before AppsFlyer is initialized is dropped, not kept for later.
    if (m_IsAppsFlyerInitialized)
        services::appsFlyer().sendEvent(i_EventName, i_EventValue);
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& /*i_EventName*/,
                                              const AppMetricaPairs& /*i_KeyPairs*/) {}

void AnalyticsManagerBase::LogLevelProgress(const std::vector<TovarnSDKSlim::kv>& /*i_Params*/) {}

void AnalyticsManagerBase::LogOpenFromNotification(const std::string& /*i_Name*/) {}

// --- parameter factories ---

TovarnSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, const std::string& i_Value) {
    // The factories fill the shared m_DummyKV and return a copy. Key and value are both set on
    // each call, so nothing of the previous pair remains, but two threads must not build pairs on
    // the same manager at once.
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueString(i_Value);
    return m_DummyKV;
}

// Without this overload a text literal would go to the bool one, since pointer to bool is a
// built-in conversion and ranks above the one to std::string. A null pointer gives an empty text.
TovarnSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, const char* i_Value) {
    return kv(i_Key, std::string(i_Value ? i_Value : ""));
}

TovarnSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, std::int32_t i_Value) {
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueLong(i_Value);
    return m_DummyKV;
}

TovarnSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, float i_Value) {
    m_DummyKV.key = i_Key;
    // Widening keeps the float's rounding: 0.1f is stored as about 0.1000000015.
    m_DummyKV.SetValueDouble(i_Value);
    return m_DummyKV;
}

// Flags are stored as the texts "True" and "False", so the services receive a string.
TovarnSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, bool i_Value) {
    return kv(i_Key, std::string(i_Value ? "True" : "False"));
}

}  // namespace TovarnSDKSlim
