#pragma once

#include <string>

#include "services/analytics/AnalyticsCallLog.h"

namespace lapline::services {

// Progression statuses of the GameAnalytics client.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// Local stand-in for GameAnalytics: it records every call it receives. Exception reports are
// limited by an allowance; one past it is recorded as dropped. Main thread only.
class GameAnalyticsClient {
public:
    static constexpr int kDefaultErrorReportAllowance = 10;

    explicit GameAnalyticsClient(AnalyticsCallLog& log) : log_(log) {}

    void initialize();
    // True once initialize() has been called.
    bool initializeRequested() const { return initializeRequested_; }

    int errorReportAllowance() const { return errorReportAllowance_; }
    void setErrorReportAllowance(int allowance);
    int errorReportsSent() const { return errorReportsSent_; }

    void newDesignEvent(const std::string& eventId);
    void newDesignEvent(const std::string& eventId, float value);
    void newProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, int score);
    void submitException(const std::string& message, const std::string& stackTrace);

    void reset();

private:
    AnalyticsCallLog& log_;
    bool initializeRequested_ = false;
    int errorReportAllowance_ = kDefaultErrorReportAllowance;
    int errorReportsSent_ = 0;
};

}  // namespace lapline::services
