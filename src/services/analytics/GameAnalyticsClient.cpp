#include "services/analytics/GameAnalyticsClient.h"

namespace lapline::services {

void GameAnalyticsClient::initialize() {
    log_.record("GameAnalytics", "initialize");
    initializeRequested_ = true;
}

void GameAnalyticsClient::setErrorReportAllowance(int allowance) {
    log_.record("GameAnalytics", "setErrorReportAllowance", {{"allowance", allowance}});
    errorReportAllowance_ = allowance;
}

void GameAnalyticsClient::newDesignEvent(const std::string& eventId) {
    log_.record("GameAnalytics", "newDesignEvent", {{"eventId", eventId}});
}

void GameAnalyticsClient::newDesignEvent(const std::string& eventId, float value) {
    log_.record("GameAnalytics", "newDesignEvent", {{"eventId", eventId}, {"value", value}});
}

void GameAnalyticsClient::newProgressionEvent(GAProgressionStatus status,
                                              const std::string& progression01,
                                              const std::string& progression02, int score) {
    log_.record("GameAnalytics", "newProgressionEvent",
                {{"status", static_cast<int>(status)},
                 {"progression01", progression01},
                 {"progression02", progression02},
                 {"score", score}});
}

void GameAnalyticsClient::submitException(const std::string& message,
                                          const std::string& stackTrace) {
    const bool dropped = errorReportsSent_ >= errorReportAllowance_;
    if (!dropped)
        ++errorReportsSent_;
    log_.record("GameAnalytics", "submitException",
                {{"message", message}, {"stackTrace", stackTrace}, {"dropped", dropped}});
}

void GameAnalyticsClient::reset() {
    initializeRequested_ = false;
    errorReportAllowance_ = kDefaultErrorReportAllowance;
    errorReportsSent_ = 0;
}

}  // namespace lapline::services
