#include "services/promo/PromoSettings.h"

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"
#include "engine/json/JsonRecord.h"
#include "services/promo/LocalMakerServer.h"

namespace lapline::services {

namespace {

bool isWebAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

void readOver(const std::filesystem::path& path, PromoSettings& settings) {
    const auto text = config::readText(path, "Cross-promotion settings");
    if (!text)
        return;
    PromoSettings read = settings;
    std::string problem;
    if (!json_record::readOver(*text, read, &problem)) {
        log::warning("Cross-promotion settings: " + path.string() + ": " + problem);
        return;
    }
    if (read.serverBaseUrl != PromoSettings::kLocalServer && !isWebAddress(read.serverBaseUrl)) {
        log::warning("Cross-promotion settings: " + path.string() +
                     ": serverBaseUrl is neither \"local\" nor an http or https address");
        return;
    }
    settings = std::move(read);
}

}  // namespace

PromoSettings PromoSettings::load() {
    return load(folders::appData() / "config" / kFileName,
                folders::persistentData() / "config" / kFileName);
}

PromoSettings PromoSettings::load(const std::filesystem::path& shipped,
                                  const std::optional<std::filesystem::path>& user) {
    PromoSettings settings;
    readOver(shipped, settings);
    if (user)
        readOver(*user, settings);
    return settings;
}

std::string makerServerBaseUrl() {
    std::string base = PromoSettings::load().serverBaseUrl;
    if (base == PromoSettings::kLocalServer)
        return localMakerServerBaseUrl();
    while (base.ends_with('/'))
        base.pop_back();
    return base;
}

}  // namespace lapline::services
