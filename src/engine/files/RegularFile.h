#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lapline {

// The whole of a file from outside, read without blocking on what is not a regular file (a
// FIFO or a device there would hang the game) and never past maxBytes. Nothing, with the reason
// in error ("is missing", "is not a regular file", "is larger than N bytes", the system's own
// message), when it cannot be read.
std::optional<std::string> readRegularFile(const std::filesystem::path& file,
                                           std::uintmax_t maxBytes, std::string& error);
// The first `count` bytes of a file (fewer when it is shorter), read the same way.
std::optional<std::string> readRegularFileStart(const std::filesystem::path& file, size_t count,
                                                std::string& error);

}  // namespace lapline
