#include "crosspromo/QuillCacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "crosspromo/QuillCacheFormat.h"
#include "engine/files/FileReplacement.h"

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
