#include "engine/core/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/PersistentStorage.h"

namespace lapline {

namespace fs = std::filesystem;

AppendFile::~AppendFile() {
    close();
}

void AppendFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool AppendFile::open(const fs::path& path, std::uintmax_t limit, std::string& error) {
    close();
    path_ = path;
    limit_ = limit;
    return openNow(error);
}

bool AppendFile::openNow(std::string& error) {
    std::error_code ec;
    if (path_.has_parent_path())
        fs::create_directories(path_.parent_path(), ec);
    // A link is never followed: it could point the game's writes at any file it may write.
    const auto status = fs::symlink_status(path_, ec);
    if (fs::is_symlink(status)) {
        error = path_.string() + " is a symbolic link";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = path_.string() + " is not a regular file";
        return false;
    }
    if (fs::is_regular_file(status) && fs::file_size(path_, ec) > limit_) {
        fs::path previous = path_;
        previous += ".1";
        fs::rename(path_, previous, ec);
        if (ec) {
            error = "cannot set aside " + path_.string() + ": " + ec.message();
            return false;
        }
    }
    const int fd = ::open(
        path_.c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A link put there since the look above.
        error = errno == ELOOP ? path_.string() + " is a symbolic link"
                               : "cannot open " + path_.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path_.string() + " is not a regular file";
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uintmax_t>(info.st_size);
    return true;
}

bool AppendFile::append(std::string_view text, std::string& error) {
    if (fd_ < 0) {
        error = "not open";
        return false;
    }
    if (size_ > limit_) {
        close();
        if (!openNow(error))
            return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "cannot write " + path_.string() + ": " +
                    (n < 0 ? std::strerror(errno) : "nothing written");
            close();
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
        size_ += static_cast<std::uintmax_t>(n);
    }
    persistent_storage::changed();
    return true;
}

}  // namespace lapline
