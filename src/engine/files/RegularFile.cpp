#include "engine/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace lapline {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `stopAt` bytes; a file longer than maxBytes is refused.
std::optional<std::string> read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                std::uintmax_t stopAt, std::string& error) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        error =
            errno == ENOENT ? "is missing" : std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string text;
    char buffer[64 * 1024];
    while (text.size() < stopAt) {
        const size_t want =
            static_cast<size_t>(std::min<std::uintmax_t>(sizeof buffer, stopAt - text.size()));
        const ssize_t n = ::read(fd.get(), buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0)
            return text;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& file,
                                           std::uintmax_t maxBytes, std::string& error) {
    return read(file, maxBytes, std::numeric_limits<std::uintmax_t>::max(), error);
}

std::optional<std::string> readRegularFileStart(const std::filesystem::path& file, size_t count,
                                                std::string& error) {
    return read(file, std::numeric_limits<std::uintmax_t>::max(), count, error);
}

}  // namespace lapline
