#include "analytics/AnalyticsManager.h"

#include "services/analytics/AnalyticsClients.h"

namespace lapline {

void AnalyticsManager::onFirstFrame() {
    services::gameAnalytics().initialize();
}

void AnalyticsManager::GA_Event(services::GAProgressionStatus progressionState,
                                const std::string& parameterValue) {
    services::GameAnalyticsClient& gameAnalytics = services::gameAnalytics();
    if (!gameAnalytics.initializeRequested())
        return;
    gameAnalytics.newProgressionEvent(
        progressionState, services::analyticsSettings().applicationVersion, parameterValue, 0);
}

}  // namespace lapline
