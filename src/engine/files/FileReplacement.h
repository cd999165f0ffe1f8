#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lapline {

struct ReplaceOptions {
    // Access rights of a file that did not exist yet (the umask still applies).
    unsigned newFileMode = 0644;
    // Flushed to the disk before it takes the old file's place. A file whose loss in a power
    // cut costs nothing (a cache) may skip the wait.
    bool sync = true;
};

// A file written whole and put in its place in one step: the bytes go to a temporary file
// beside it, renamed over the old file once complete, so the file is the old one or the new
// one, never half of either. It treats the file as an in-place write would:
// - only a regular file is replaced (or created); a device, FIFO, socket or folder there is
//   an error, and is left alone;
// - a symbolic link is followed to the file it names, and stays a link;
// - a file without write permission is refused ("Permission denied"), whoever runs this;
// - the new file keeps the old one's owner, group (where the process may set them) and mode.
// A replacement that is not committed leaves the old file as it was and no temporary behind.
// Errors read "cannot write FILE: reason".
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& file, ReplaceOptions options = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once anything has failed; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool write(std::string_view bytes);
    // Puts the new file in place. False, with the old file untouched, when that fails.
    bool commit();

private:
    bool fail(const std::string& reason);
    bool fail(int error);
    bool flush();
    void abandon();

    std::filesystem::path file_;    // as the caller named it, for messages
    std::filesystem::path target_;  // what it names once links are followed
    std::filesystem::path temporary_;
    ReplaceOptions options_;
    int fd_ = -1;
    std::string buffer_;
    std::string error_;
};

// The whole file at once; false with the reason in error.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                 ReplaceOptions options = {});

}  // namespace lapline
