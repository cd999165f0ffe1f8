#include "crosspromo/QuillCacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "crosspromo/QuillCacheFormat.h"
#include "engine/core/PersistentStorage.h"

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
    if (problem.empty()) {
        lapline::persistent_storage::changed();
        return true;
    }
    ::unlink(temp.c_str());
    if (error)
        *error = problem;
    return false;
}

std::optional<Quill_Data> readCacheFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::vector<std::uint8_t> bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<std::uintmax_t>(info.st_size) <= kMaxCacheFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            got += ok ? static_cast<size_t>(n) : 0;
        }
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return decodeQuillData(bytes);
}

}  // namespace QuillPromo
