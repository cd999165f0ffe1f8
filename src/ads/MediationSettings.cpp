/*
 * Builds the ad settings from two layered config files and keeps them for the whole run. Wrong
 * data costs a warning and the entry concerned, never an exception from the type checks here.
 */
#include "ads/MediationSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"

namespace lapline {

const MediationSettings& MediationSettings::shared() {
    // A function-local static: the files are read on the first call only, so later edits take
    // effect at the next start.
    static const MediationSettings settings =
        load(folders::appData() / "config" / kFileName,
             folders::persistentData() / "config" / kFileName);
    return settings;
}

MediationSettings MediationSettings::load(const std::filesystem::path& shipped,
                                          const std::optional<std::filesystem::path>& user) {
    const nlohmann::json data = config::read(shipped, user, "Mediation settings");
    MediationSettings s;
    const auto ids = data.find("testDeviceIds");
    // A missing key is normal and gives an empty list without a warning.
    if (ids == data.end())
        return s;
    if (!ids->is_array()) {
        log::warning("Mediation settings: testDeviceIds is not a list of texts");
        return s;
    }
    // Bad entries are skipped one by one: ["a", 5, "b"] gives a and b and one warning.
    for (const auto& id : *ids) {
        if (id.is_string())
            s.testDeviceIds.push_back(id.get<std::string>());
        else
            log::warning("Mediation settings: a test device id is not a text");
    }
    return s;
}

}  // namespace lapline
