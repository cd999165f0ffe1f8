#include "engine/files/ConfigFile.h"

#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/BoundedJson.h"
#include "engine/files/RegularFile.h"

namespace lapline::config {

namespace {

constexpr JsonLimits kConfigLimits{64 * 1024, 16, 4096, 4096};

std::optional<nlohmann::json> readObject(const std::filesystem::path& path, std::string_view what) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    JsonDocument doc = readBoundedJson(path, kConfigLimits);
    if (!doc.value) {
        log::warning(std::string(what) + ": " + path.string() + " " + doc.summary);
        return std::nullopt;
    }
    if (!doc.value->is_object()) {
        log::warning(std::string(what) + ": " + path.string() + " does not hold an object");
        return std::nullopt;
    }
    return std::move(doc.value);
}

}  // namespace

nlohmann::json read(const std::filesystem::path& shipped,
                    const std::optional<std::filesystem::path>& user, std::string_view what) {
    nlohmann::json data = readObject(shipped, what).value_or(nlohmann::json::object());
    if (user) {
        if (auto over = readObject(*user, what))
            data.merge_patch(*over);
    }
    return data;
}

std::optional<std::string> readText(const std::filesystem::path& file, std::string_view what) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    std::string error;
    auto text = readRegularFile(file, kConfigLimits.maxBytes, error);
    if (!text)
        log::warning(std::string(what) + ": " + file.string() + " is unreadable or too large");
    return text;
}

}  // namespace lapline::config
