#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "services/analytics/AnalyticsCallLog.h"

namespace lapline::services {

// Outcome of the Firebase dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...
std::string_view dependencyStatusName(DependencyStatus status);
// By name, ignoring case; nothing for an unknown name.
std::optional<DependencyStatus> parseDependencyStatus(std::string_view name);

// One parameter of a Firebase event.
struct FirebaseParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// Local stand-in for Firebase Analytics with Crashlytics: it records every call it receives.
// The dependency check completes on a worker thread of its own with the configured status.
// Everything else is main-thread only.
class FirebaseClient {
public:
    explicit FirebaseClient(AnalyticsCallLog& log) : log_(log) {}
    ~FirebaseClient();
    FirebaseClient(const FirebaseClient&) = delete;
    FirebaseClient& operator=(const FirebaseClient&) = delete;

    // The status the next dependency check completes with.
    void setDependencyStatus(DependencyStatus status);
    DependencyStatus dependencyStatus() const;

    // Starts the check on a new worker thread and returns; `completion` is called on that
    // thread. A check still running is waited for first.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion);
    // Blocks until the running check, if any, has called its completion.
    void waitForDependencyCheck();

    void setAnalyticsCollectionEnabled(bool enabled);
    void logEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);
    void logEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue);
    void setCurrentScreen(const std::string& screenName, const std::string& screenClass);
    void setUserProperty(const std::string& name, const std::string& value);
    // Crashlytics.
    void setCrashlyticsUserId(const std::string& id);

    // Back to the state of a new client, with the given status.
    void reset(DependencyStatus status);

private:
    AnalyticsCallLog& log_;
    mutable std::mutex mutex_;  // status and worker, which tests may touch from their thread
    DependencyStatus status_ = DependencyStatus::Available;
    std::thread worker_;
};

}  // namespace lapline::services
