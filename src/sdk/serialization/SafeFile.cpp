#include "sdk/serialization/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "engine/files/RegularFile.h"
#include "sdk/serialization/SerializationErrors.h"

namespace Serialization::SafeFile {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw IoError(what + " " + path.string() + ": " + std::strerror(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int close() {
        const int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

fs::path temporaryBeside(const fs::path& path) {
    std::random_device rd;
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(rd()) + std::to_string(rd());
    return temp;
}

}  // namespace

void replace(const fs::path& path, std::string_view bytes) {
    const fs::path temp = temporaryBeside(path);
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        fail("cannot create", temp, errno);
    // The new file keeps the access rights of the one it replaces.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        ::fchmod(fd.get(), existing.st_mode & 07777);
    auto discard = [&](const std::string& what, int error) {
        fd.close();
        std::error_code ignored;
        fs::remove(temp, ignored);
        fail(what, path, error);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            discard("cannot write", errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        discard("cannot flush", errno);
    if (fd.close() != 0)
        discard("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::error_code ignored;
        fs::remove(temp, ignored);
        fail("cannot replace", path, error);
    }
    // The rename itself is durable once the folder is flushed too.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

std::optional<std::vector<std::uint8_t>> read(const fs::path& path, std::uintmax_t maxBytes) {
    // Opened without blocking: a FIFO put at the save's place reads as no save, not a hang.
    std::string error;
    const auto text = lapline::readRegularFile(path, maxBytes, error);
    if (!text) {
        if (error == "is missing" || error == "is not a regular file")
            return std::nullopt;
        if (error.starts_with("is larger than"))
            throw IoError("file " + path.string() + " " + error);
        throw IoError(path.string() + " " + error);
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace Serialization::SafeFile
