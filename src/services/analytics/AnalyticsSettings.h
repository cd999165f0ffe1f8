#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lapline::services {

// The settings of the analytics services: config/analytics.json of the application data
// folder, with config/analytics.json of the persistent data folder laid over it member by
// member. Service keys and app ids live only here; they are never logged.
struct AnalyticsSettings {
    static constexpr char kFileName[] = "analytics.json";

    // The manager's scene-set keys ("AnalyticsManager" section).
    std::string ApsFlyerDevKey;
    std::string GooglePlayId;
    std::string AppStoreId;
    // "Firebase": the outcome of the dependency check, by status name.
    std::string firebaseDependencyStatus = "Available";
    // "Facebook": the app ids the Facebook client is configured with.
    std::vector<std::string> facebookAppIds;
    // "Application": the version text reported with progression events.
    std::string applicationVersion = "1.0";

    // Reads both files. A missing file is skipped quietly; an unreadable one, or a member of
    // the wrong type, is skipped with a warning that names no value.
    static AnalyticsSettings load();
    static AnalyticsSettings load(const std::filesystem::path& shipped,
                                  const std::optional<std::filesystem::path>& user);
};

}  // namespace lapline::services
