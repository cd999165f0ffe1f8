#include "crosspromo/QuillCacheFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "crosspromo/QuillCacheFormat.h"
#include "engine/files/RegularFile.h"

namespace QuillPromo {

namespace {

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeCacheFile(const std::filesystem::path& path, const Quill_Data& data, std::string* error) {
    const std::vector<std::uint8_t> bytes = encodeQuillData(data);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);

    // The new file's name is unique, in the same folder, so the rename cannot cross devices.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error)
            *error = "cannot create a file beside " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // No fsync: the rename alone keeps a crash of the game from leaving half a file, and a
    // file cut short by a power loss reads as no cache, which the next downloads replace. A
    // flush to the disk would stall the frame for milliseconds.
    std::string problem;
    if (!writeAll(fd, bytes))
        problem = "cannot write " + temp + ": " + std::strerror(errno);
    if (::close(fd) != 0 && problem.empty())
        problem = "cannot write " + temp + ": " + std::strerror(errno);
    if (problem.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
        problem = "cannot replace " + path.string() + ": " + std::strerror(errno);
    if (problem.empty())
        return true;
    ::unlink(temp.c_str());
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
