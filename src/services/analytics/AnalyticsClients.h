#pragma once

#include "services/analytics/AnalyticsCallLog.h"
#include "services/analytics/AnalyticsSettings.h"
#include "services/analytics/AppsFlyerClient.h"
#include "services/analytics/FacebookClient.h"
#include "services/analytics/FirebaseClient.h"
#include "services/analytics/GameAnalyticsClient.h"

namespace lapline::services {

// The process's analytics and attribution clients, as a platform offers them, and the call
// log they share. Created on first use from the analytics settings.
AnalyticsCallLog& analyticsLog();
const AnalyticsSettings& analyticsSettings();
FirebaseClient& firebase();
FacebookClient& facebook();
GameAnalyticsClient& gameAnalytics();
AppsFlyerClient& appsFlyer();

// Every client back to its state at start-up, configured from `settings`; the call log
// forgets its calls and opens its default file again. Waits for a running dependency check.
// For tests and tools.
void resetAnalyticsClients(AnalyticsSettings settings);
// The same with the settings read again from the configuration files.
void resetAnalyticsClients();

}  // namespace lapline::services
