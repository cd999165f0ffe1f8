#include "crosspromo/QuillCacheFile.h"

#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "crosspromo/QuillCacheFormat.h"
#include "engine/files/FileReplacement.h"
#include "engine/files/RegularFile.h"

namespace QuillPromo {

bool writeCacheFile(const std::filesystem::path& path, const Quill_Data& data, std::string* error) {
    const std::vector<std::uint8_t> bytes = encodeQuillData(data);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // No flush to the disk: the rename alone keeps a crash of the game from leaving half a
    // file, and a file cut short by a power loss reads as no cache, which the next downloads
    // replace. The flush would stall the frame for milliseconds. A new cache file is the
    // player's alone; one that is there keeps its mode.
    std::string problem;
    if (lapline::replaceFile(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            problem, {.newFileMode = 0600, .sync = false}))
        return true;
    if (error)
        *error = problem;
    return false;
}

std::optional<Quill_Data> readCacheFile(const std::filesystem::path& path) {
    // Without blocking: a FIFO at the cache file's place reads as no cache.
    std::string error;
    const auto text = lapline::readRegularFile(path, kMaxCacheFileBytes, error);
    if (!text)
        return std::nullopt;
    return decodeQuillData(
        std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
}

}  // namespace QuillPromo
