#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

// Checks for command-line arguments, shared by every command, so each bad argument gets one
// clear line (CLI11 prints "--option: <what is wrong>") and exit code 2.
namespace lapline::app {

// A whole number in plain decimal digits, with a leading '-' only for a negative one; nothing
// else: no spaces, '+', hexadecimal, exponent or fraction. Nothing when it is not one or lies
// outside [min, max].
std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t min,
                                             std::int64_t max);
std::optional<std::uint64_t> parseUnsignedWholeNumber(std::string_view text);

// "must be a whole number from <min> to <max>"
CLI::Validator wholeNumber(std::int64_t min, std::int64_t max);
// 0 to 2^64 - 1.
CLI::Validator unsignedWholeNumber();
// "must not be empty"
CLI::Validator notEmpty();
// A level that is shipped (content/levels/level<N>.json exists): "there is no level 4; the
// levels are 1 to 3".
CLI::Validator existingLevel();
// A persistent data folder: not empty, a folder (created when missing) that can be written, or
// that at least holds saved settings to read.
CLI::Validator dataFolder();

}  // namespace lapline::app
