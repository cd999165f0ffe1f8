#include "services/analytics/AnalyticsSettings.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"

namespace lapline::services {

namespace {

using nlohmann::json;

void readText(const json& section, const char* sectionName, const char* member, std::string& into) {
    const auto it = section.find(member);
    if (it == section.end())
        return;
    if (it->is_string())
        into = it->get<std::string>();
    else
        log::warning(std::string("Analytics settings: ") + sectionName + "." + member +
                     " is not a text");
}

void readTexts(const json& section, const char* sectionName, const char* member,
               std::vector<std::string>& into) {
    const auto it = section.find(member);
    if (it == section.end())
        return;
    const bool allTexts = it->is_array() && std::all_of(it->begin(), it->end(), [](const json& v) {
                              return v.is_string();
                          });
    if (allTexts)
        into = it->get<std::vector<std::string>>();
    else
        log::warning(std::string("Analytics settings: ") + sectionName + "." + member +
                     " is not a list of texts");
}

const json& section(const json& data, const char* name) {
    static const json empty = json::object();
    const auto it = data.find(name);
    if (it == data.end())
        return empty;
    if (!it->is_object()) {
        log::warning(std::string("Analytics settings: ") + name + " is not an object");
        return empty;
    }
    return *it;
}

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
    const json data = config::read(shipped, user, "Analytics settings");

    AnalyticsSettings s;
    const json& manager = section(data, "AnalyticsManager");
    readText(manager, "AnalyticsManager", "ApsFlyerDevKey", s.ApsFlyerDevKey);
    readText(manager, "AnalyticsManager", "GooglePlayId", s.GooglePlayId);
    readText(manager, "AnalyticsManager", "AppStoreId", s.AppStoreId);
    readText(section(data, "Firebase"), "Firebase", "dependencyStatus", s.firebaseDependencyStatus);
    readTexts(section(data, "Facebook"), "Facebook", "appIds", s.facebookAppIds);
    readText(section(data, "Application"), "Application", "version", s.applicationVersion);
    return s;
}

}  // namespace lapline::services
