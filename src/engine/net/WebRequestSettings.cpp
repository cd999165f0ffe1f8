#include "engine/net/WebRequestSettings.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "engine/json/JsonRecord.h"

namespace lapline::net {

namespace {

constexpr std::uintmax_t kMaxFileSize = 64 * 1024;

void readOver(const std::filesystem::path& path, WebRequestSettings& settings) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileSize) {
        log::warning("Web request settings: " + path.string() + " is unreadable or too large");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string problem;
    if (!json_record::readOver(text, settings, &problem))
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
