#include "services/analytics/AnalyticsSettings.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/BoundedJson.h"
#include "engine/files/Folders.h"

namespace lapline::services {

namespace {

using nlohmann::json;

constexpr JsonLimits kConfigLimits{64 * 1024, 16, 4096, 4096};

// The file's JSON object, or nothing. Errors report the position only: the text around it may
// be a key.
std::optional<json> readObject(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    JsonDocument doc = readBoundedJson(path, kConfigLimits);
    if (!doc.value) {
        log::warning("Analytics settings: " + path.string() + " " + doc.summary);
        return std::nullopt;
    }
    if (!doc.value->is_object()) {
        log::warning("Analytics settings: " + path.string() + " does not hold an object");
        return std::nullopt;
    }
    return std::move(doc.value);
}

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
    json data = json::object();
    std::error_code ec;
    if (!std::filesystem::exists(shipped, ec))
        log::warning("Analytics settings: no " + shipped.string() + "; services use defaults");
    if (auto base = readObject(shipped))
        data = std::move(*base);
    if (user) {
        if (auto over = readObject(*user))
            data.merge_patch(*over);
    }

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
