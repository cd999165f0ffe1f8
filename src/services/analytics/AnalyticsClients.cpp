#include "services/analytics/AnalyticsClients.h"

#include "engine/core/Log.h"

namespace lapline::services {

namespace {

DependencyStatus statusFrom(const AnalyticsSettings& settings) {
    if (auto status = parseDependencyStatus(settings.firebaseDependencyStatus))
        return *status;
    log::warning("Analytics settings: unknown Firebase dependency status; using Available");
    return DependencyStatus::Available;
}

struct Clients {
    explicit Clients(AnalyticsSettings s)
        : settings(std::move(s)), firebase(log), facebook(log), gameAnalytics(log), appsFlyer(log) {
        firebase.setDependencyStatus(statusFrom(settings));
        facebook.setAppIds(settings.facebookAppIds);
    }

    AnalyticsCallLog log;
    AnalyticsSettings settings;
    FirebaseClient firebase;
    FacebookClient facebook;
    GameAnalyticsClient gameAnalytics;
    AppsFlyerClient appsFlyer;
};

Clients& clients() {
    static Clients instance(AnalyticsSettings::load());
    return instance;
}

}  // namespace

AnalyticsCallLog& analyticsLog() {
    return clients().log;
}
const AnalyticsSettings& analyticsSettings() {
    return clients().settings;
}
FirebaseClient& firebase() {
    return clients().firebase;
}
FacebookClient& facebook() {
    return clients().facebook;
}
GameAnalyticsClient& gameAnalytics() {
    return clients().gameAnalytics;
}
AppsFlyerClient& appsFlyer() {
    return clients().appsFlyer;
}

void resetAnalyticsClients(AnalyticsSettings settings) {
    Clients& c = clients();
    c.settings = std::move(settings);
    c.firebase.reset(statusFrom(c.settings));
    c.facebook.reset(c.settings.facebookAppIds);
    c.gameAnalytics.reset();
    c.appsFlyer.reset();
    c.log.clear();
    c.log.resetFile();
}

void resetAnalyticsClients() {
    resetAnalyticsClients(AnalyticsSettings::load());
}

}  // namespace lapline::services
