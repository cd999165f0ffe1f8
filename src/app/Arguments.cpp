#include "app/Arguments.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "gamedata/LevelData.h"

namespace lapline::app {

namespace fs = std::filesystem;

namespace {

bool plainDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether a file can be created in the folder: permission bits alone do not tell (root, or
// file systems like /proc that refuse new files whatever the bits say).
bool canCreateFileIn(const fs::path& folder) {
    const fs::path probe = folder / (".lapline-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t min,
                                             std::int64_t max) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (!plainDigits(digits))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseUnsignedWholeNumber(std::string_view text) {
    if (!plainDigits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

CLI::Validator wholeNumber(std::int64_t min, std::int64_t max) {
    const std::string message =
        "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, message](const std::string& text) {
            return parseWholeNumber(text, min, max) ? std::string() : message;
        },
        "INT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

CLI::Validator unsignedWholeNumber() {
    return CLI::Validator(
        [](const std::string& text) {
            return parseUnsignedWholeNumber(text)
                       ? std::string()
                       : std::string("must be a whole number from 0 to 18446744073709551615");
        },
        "UINT64");
}

CLI::Validator notEmpty() {
    return CLI::Validator(
        [](const std::string& text) {
            return text.empty() ? std::string("must not be empty") : std::string();
        },
        "TEXT");
}

CLI::Validator existingLevel() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            const int count = shippedLevelCount();
            const std::string levels =
                count == 0   ? "there are no levels in " + levelFile(1).parent_path().string()
                : count == 1 ? "the one level is 1"
                             : "the levels are 1 to " + std::to_string(count);
            const auto level = parseWholeNumber(text, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max());
            if (!level)
                return "must be a whole number; " + levels;
            if (*level < 1 || *level > count)
                return "there is no level " + text + "; " + levels;
            return {};
        },
        "LEVEL");
}

CLI::Validator dataFolder() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            if (text.empty())
                return "must not be empty";
            const fs::path folder(text);
            std::error_code ec;
            if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
                return text + " is not a folder";
            if (!fs::exists(folder, ec) && !fs::create_directories(folder, ec))
                return text + " cannot be created (" + ec.message() + ")";
            // A read-only copy of a data folder still shows its progress; a folder that can
            // neither be written nor holds any would only ever show an empty game.
            if (!canCreateFileIn(folder) && !fs::is_regular_file(folder / "settings.sqlite", ec))
                return text + " cannot be written and holds no saved settings";
            return {};
        },
        "DIR");
}

}  // namespace lapline::app
