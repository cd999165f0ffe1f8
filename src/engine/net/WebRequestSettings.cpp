#include "engine/net/WebRequestSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"
#include "engine/json/JsonRecord.h"

namespace lapline::net {

namespace {

void readOver(const std::filesystem::path& path, WebRequestSettings& settings) {
    const auto text = config::readText(path, "Web request settings");
    if (!text)
        return;
    std::string problem;
    if (!json_record::readOver(*text, settings, &problem))
        log::warning("Web request settings: " + path.string() + ": " + problem);
}

}  // namespace

WebRequestSettings WebRequestSettings::load() {
    return load(folders::appData() / "config" / kFileName,
                folders::persistentData() / "config" / kFileName);
}

WebRequestSettings WebRequestSettings::load(const std::filesystem::path& shipped,
                                            const std::optional<std::filesystem::path>& user) {
    WebRequestSettings settings;
    readOver(shipped, settings);
    if (user)
        readOver(*user, settings);
    return settings;
}

}  // namespace lapline::net
