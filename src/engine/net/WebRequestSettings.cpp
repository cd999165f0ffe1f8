#include "engine/net/WebRequestSettings.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"
#include "engine/json/JsonRecord.h"

namespace lapline::net {

namespace {

// A timeout of 0 is none at all to libcurl, and a negative maxRedirects no limit: a value out
// of its range keeps the one before it, with a warning.
template <class T>
void takeInRange(const std::filesystem::path& path, const char* name, T read, T min, T max,
                 T& into) {
    if (std::isfinite(static_cast<double>(read)) && read >= min && read <= max) {
        into = read;
        return;
    }
    std::ostringstream warning;
    warning << "Web request settings: " << path.string() << ": " << name << " must be from " << min
            << " to " << max << "; using " << into;
    log::warning(warning.str());
}

void readOver(const std::filesystem::path& path, WebRequestSettings& settings) {
    const auto text = config::readText(path, "Web request settings");
    if (!text)
        return;
    std::string problem;
    WebRequestSettings read = settings;
    if (!json_record::readOver(*text, read, &problem)) {
        log::warning("Web request settings: " + path.string() + ": " + problem);
        return;
    }
    using S = WebRequestSettings;
    takeInRange(path, "connectTimeoutSeconds", read.connectTimeoutSeconds, S::kMinTimeoutSeconds,
                S::kMaxTimeoutSeconds, settings.connectTimeoutSeconds);
    takeInRange(path, "totalTimeoutSeconds", read.totalTimeoutSeconds, S::kMinTimeoutSeconds,
                S::kMaxTimeoutSeconds, settings.totalTimeoutSeconds);
    takeInRange(path, "maxRedirects", read.maxRedirects, 0, S::kMaxRedirects,
                settings.maxRedirects);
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
