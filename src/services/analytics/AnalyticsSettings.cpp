#include "services/analytics/AnalyticsSettings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/ConfigSection.h"
#include "engine/files/Folders.h"

namespace lapline::services {

namespace {

using nlohmann::json;

constexpr char kWhat[] = "Analytics settings";

}  // namespace

AnalyticsSettings AnalyticsSettings::load() {
    return load(folders::appData() / "config" / kFileName,
                folders::persistentData() / "config" / kFileName);
}

AnalyticsSettings AnalyticsSettings::load(const std::filesystem::path& shipped,
                                          const std::optional<std::filesystem::path>& user) {
    std::error_code ec;
    if (!std::filesystem::exists(shipped, ec))
        log::warning("Analytics settings: no " + shipped.string() + "; services use defaults");
    const json data = config::read(shipped, user, kWhat);

    AnalyticsSettings s;
    const config::Section manager(data, "AnalyticsManager", kWhat);
    manager.text("ApsFlyerDevKey", s.ApsFlyerDevKey);
    manager.text("GooglePlayId", s.GooglePlayId);
    manager.text("AppStoreId", s.AppStoreId);
    config::Section(data, "Firebase", kWhat).text("dependencyStatus", s.firebaseDependencyStatus);
    config::Section(data, "Facebook", kWhat).texts("appIds", s.facebookAppIds);
    config::Section(data, "Application", kWhat).text("version", s.applicationVersion);
    return s;
}

}  // namespace lapline::services
