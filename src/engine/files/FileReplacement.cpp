#include "engine/files/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <system_error>

#include "engine/core/PersistentStorage.h"

namespace lapline {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBufferBytes = 64 * 1024;
// As the system itself allows before it calls a chain of links a loop.
constexpr int kMaxLinks = 40;

std::string randomSuffix() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += letters[random() % (sizeof letters - 1)];
    return suffix;
}

// ".name.XXXXXXXX" beside the file: hidden, in the same folder so the rename cannot cross
// file systems, and short enough for any name the file itself may have.
fs::path temporaryBeside(const fs::path& file) {
    std::string name = file.filename().string();
    if (name.size() > NAME_MAX - 10)
        name.resize(NAME_MAX - 10);
    return file.parent_path() / ("." + name + "." + randomSuffix());
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& file, ReplaceOptions options)
    : file_(file), target_(file), options_(options) {
    // Follow links to the file they name: the link stays, its target is replaced.
    struct stat info {};
    bool exists = false;
    for (int links = 0;; ++links) {
        if (::lstat(target_.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                fail(errno);
                return;
            }
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            break;
        }
        if (links == kMaxLinks) {
            fail(ELOOP);
            return;
        }
        std::error_code ec;
        const fs::path named = fs::read_symlink(target_, ec);
        if (ec) {
            fail(ec.value());
            return;
        }
        target_ = named.is_absolute() ? named : target_.parent_path() / named;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        fail("is not a regular file");
        return;
    }
    // Refused as an in-place write is; a file without any write bit even when root runs this.
    if (exists && ((info.st_mode & 0222) == 0 ||
                   ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
        fail((info.st_mode & 0222) == 0 ? EACCES : errno);
        return;
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryBeside(target_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     exists ? 0600 : options_.newFileMode);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            temporary_.clear();
            fail(errno);
            return;
        }
    }
    if (exists) {
        // Owner and group where the process may set them (the group alone, else neither),
        // then the mode, which a change of owner may have cleared bits of.
        if (::fchown(fd_, info.st_uid, info.st_gid) != 0)
            (void)::fchown(fd_, static_cast<uid_t>(-1), info.st_gid);
        if (::fchmod(fd_, info.st_mode & 07777) != 0) {
            fail(errno);
            return;
        }
    }
    buffer_.reserve(kBufferBytes);
}

FileReplacement::~FileReplacement() {
    abandon();
}

bool FileReplacement::fail(const std::string& reason) {
    if (error_.empty())
        error_ = "cannot write " + file_.string() + ": " + reason;
    abandon();
    return false;
}

bool FileReplacement::fail(int error) {
    return fail(std::strerror(error));
}

void FileReplacement::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool FileReplacement::flush() {
    if (!writeAll(fd_, buffer_))
        return fail(errno == 0 ? EIO : errno);
    buffer_.clear();
    return true;
}

bool FileReplacement::write(std::string_view bytes) {
    if (!ok())
        return false;
    if (buffer_.size() + bytes.size() > kBufferBytes && !flush())
        return false;
    if (bytes.size() >= kBufferBytes) {
        if (!writeAll(fd_, bytes))
            return fail(errno == 0 ? EIO : errno);
        return true;
    }
    buffer_.append(bytes);
    return true;
}

bool FileReplacement::commit() {
    if (!ok() || !flush())
        return false;
    if (options_.sync && ::fsync(fd_) != 0)
        return fail(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(errno);
    temporary_.clear();
    if (options_.sync) {
        // The rename itself lasts once the folder is flushed too.
        const fs::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    persistent_storage::changed();
    return true;
}

bool replaceFile(const fs::path& file, std::string_view bytes, std::string& error,
                 ReplaceOptions options) {
    FileReplacement replacement(file, options);
    if (!replacement.write(bytes) || !replacement.commit()) {
        error = replacement.error();
        return false;
    }
    return true;
}

}  // namespace lapline
