#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lapline::config {

// The game's settings file `fileName`: config/<fileName> of the application data folder, with
// the same file of the persistent data folder laid over it member by member. A missing file is
// skipped quietly; one that is not a bounded JSON object is skipped with a warning that starts
// with `what` and quotes none of its text (settings may hold keys).
nlohmann::json read(std::string_view fileName, std::string_view what);
nlohmann::json read(const std::filesystem::path& shipped,
                    const std::optional<std::filesystem::path>& user, std::string_view what);

}  // namespace lapline::config
