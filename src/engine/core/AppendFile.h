#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lapline {

// A log file the game appends to: opened without blocking and only when it is a regular file
// (a FIFO or a device there would block or swallow the game's writes; a symbolic link would
// send them to whatever it points at, never followed), each line written with
// one write, and kept below a size: a file past its limit, when opened or while written, is kept
// as "<name>.1" (replacing the one before) and a new one begun.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // False, with the reason in error, when it cannot be opened or is not a regular file.
    bool open(const std::filesystem::path& path, std::uintmax_t limit, std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // False, with the reason in error, when the write failed; the file is closed then.
    bool append(std::string_view text, std::string& error);

private:
    bool openNow(std::string& error);

    std::filesystem::path path_;
    std::uintmax_t limit_ = 0;
    std::uintmax_t size_ = 0;
    int fd_ = -1;
};

}  // namespace lapline
