#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "crosspromo/QuillData.h"

namespace QuillPromo {

// Cache files past this size are not read: three downloads of at most 1 MiB each need far
// less.
inline constexpr std::uintmax_t kMaxCacheFileBytes = 4u << 20;

// Writes the graph to a new file beside `path` and renames it over `path` (a FileReplacement),
// so a crash leaves either the old file or the new one, never half of one. False, with the
// reason in `error`, when it cannot (the old file then stays as it was).
bool writeCacheFile(const std::filesystem::path& path, const Quill_Data& data,
                    std::string* error = nullptr);

// The graph of the file; nothing when it is missing, unreadable, too large or not a Quill_Data.
std::optional<Quill_Data> readCacheFile(const std::filesystem::path& path);

}  // namespace QuillPromo
