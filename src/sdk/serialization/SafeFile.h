#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Serialization::SafeFile {

// Replaces the file with these bytes in one step, as lapline::FileReplacement does (a regular
// file only, links followed, a read-only file refused, owner and mode kept); a failure leaves
// the old file as it was. Raises IoError.
void replace(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when there is no such file. A file larger than maxBytes or one
// that cannot be read raises IoError.
std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path,
                                              std::uintmax_t maxBytes);

}  // namespace Serialization::SafeFile
