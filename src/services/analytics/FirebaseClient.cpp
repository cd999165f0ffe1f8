#include "services/analytics/FirebaseClient.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/core/Threads.h"

namespace lapline::services {

namespace {

constexpr std::array kStatusNames = {
    std::pair{DependencyStatus::Available, "Available"},
    std::pair{DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    std::pair{DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    std::pair{DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    std::pair{DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    std::pair{DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    std::pair{DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    std::pair{DependencyStatus::UnavailableOther, "UnavailableOther"},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

nlohmann::ordered_json parametersJson(const std::vector<FirebaseParameter>& parameters) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kStatusNames) {
        if (s == status)
            return name;
    }
    return "UnavailableOther";
}

std::optional<DependencyStatus> parseDependencyStatus(std::string_view name) {
    for (const auto& [s, text] : kStatusNames) {
        if (equalsIgnoringCase(name, text))
            return s;
    }
    return std::nullopt;
}

FirebaseClient::~FirebaseClient() {
    waitForDependencyCheck();
}

void FirebaseClient::setDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

DependencyStatus FirebaseClient::dependencyStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void FirebaseClient::checkAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> completion) {
    log_.record("Firebase", "checkAndFixDependenciesAsync");
    waitForDependencyCheck();
    std::unique_lock lock(mutex_);
    const DependencyStatus status = status_;
    if (!threads::available()) {
        // A web page has no thread to answer on: the answer comes at once.
        lock.unlock();
        if (completion)
            completion(status);
        return;
    }
    worker_ = std::thread([status, completion = std::move(completion)] {
        if (completion)
            completion(status);
    });
}

void FirebaseClient::waitForDependencyCheck() {
    std::thread finished;
    {
        std::lock_guard lock(mutex_);
        finished = std::move(worker_);
    }
    if (finished.joinable())
        finished.join();
}

void FirebaseClient::setAnalyticsCollectionEnabled(bool enabled) {
    log_.record("Firebase", "setAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void FirebaseClient::logEvent(const std::string& name,
                              const std::vector<FirebaseParameter>& parameters) {
    log_.record("Firebase", "logEvent",
                {{"name", name}, {"parameters", parametersJson(parameters)}});
}

void FirebaseClient::logEvent(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
    logEvent(name, std::vector<FirebaseParameter>{{parameterName, parameterValue}});
}

void FirebaseClient::setCurrentScreen(const std::string& screenName,
                                      const std::string& screenClass) {
    log_.record("Firebase", "setCurrentScreen",
                {{"screenName", screenName}, {"screenClass", screenClass}});
}

void FirebaseClient::setUserProperty(const std::string& name, const std::string& value) {
    log_.record("Firebase", "setUserProperty", {{"name", name}, {"value", value}});
}

void FirebaseClient::setCrashlyticsUserId(const std::string& id) {
    log_.record("Crashlytics", "setUserId", {{"id", id}});
}

void FirebaseClient::reset(DependencyStatus status) {
    waitForDependencyCheck();
    setDependencyStatus(status);
}

}  // namespace lapline::services
