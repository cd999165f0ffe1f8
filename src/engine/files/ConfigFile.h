#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lapline::config {

// A settings file of the game (config/<name> of the application data folder, `shipped`) with
// the user's copy (the same in the persistent data folder) laid over it member by member. A
// missing file is skipped quietly; one that is not a bounded JSON object is skipped with a
// warning that starts with `what` and quotes none of its text (settings may hold keys).
nlohmann::json read(const std::filesystem::path& shipped,
                    const std::optional<std::filesystem::path>& user, std::string_view what);

// The text of one settings file, for readers that lay it over their defaults themselves (JSON
// records): nothing when the file is missing (quietly) or cannot be read as a regular file
// within the settings' size bound (a warning "<what>: <file> is unreadable or too large").
std::optional<std::string> readText(const std::filesystem::path& file, std::string_view what);

}  // namespace lapline::config
