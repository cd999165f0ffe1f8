#include "ads/MediationSettings.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline {

namespace {

constexpr std::uintmax_t kMaxFileSize = 64 * 1024;

nlohmann::json readObject(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return nlohmann::json::object();
    if (std::filesystem::file_size(path, ec) > kMaxFileSize || ec) {
        log::warning("Mediation settings: " + path.string() + " is unreadable or too large");
        return nlohmann::json::object();
    }
    std::ifstream in(path, std::ios::binary);
    auto data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        log::warning("Mediation settings: " + path.string() + " does not hold a JSON object");
        return nlohmann::json::object();
    }
    return data;
}

}  // namespace

const MediationSettings& MediationSettings::shared() {
    static const MediationSettings settings =
        load(folders::appData() / "config" / kFileName,
             folders::persistentData() / "config" / kFileName);
    return settings;
}

MediationSettings MediationSettings::load(const std::filesystem::path& shipped,
                                          const std::optional<std::filesystem::path>& user) {
    nlohmann::json data = readObject(shipped);
    if (user)
        data.merge_patch(readObject(*user));
    MediationSettings s;
    const auto ids = data.find("testDeviceIds");
    if (ids == data.end())
        return s;
    if (!ids->is_array()) {
        log::warning("Mediation settings: testDeviceIds is not a list of texts");
        return s;
    }
    for (const auto& id : *ids) {
        if (id.is_string())
            s.testDeviceIds.push_back(id.get<std::string>());
        else
            log::warning("Mediation settings: a test device id is not a text");
    }
    return s;
}

}  // namespace lapline
