#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lapline::config {

// A settings file of the game (config/<name> of the application data folder, `shipped`) with
// the user's copy (the same in the persistent data folder) laid over it member by member. A
// missing file is skipped quietly; one that is not a bounded JSON object is skipped with a
// warning that starts with `what` and quotes none of its text (settings may hold keys).
nlohmann::json read(const std::filesystem::path& shipped,
                    const std::optional<std::filesystem::path>& user, std::string_view what);

}  // namespace lapline::config
