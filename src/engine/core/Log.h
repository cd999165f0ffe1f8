#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lapline {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: standard error (from the terminal level up), a log file once one is
// opened, and any live captures.
// Safe to call from any thread.
namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Appends to this file from now on; false (and a line on standard error) if it cannot or it is
// not a regular file. Past kFileLimit the file is kept as "<name>.1" and a new one begun.
constexpr std::uintmax_t kFileLimit = 4 * 1024 * 1024;
bool openFile(const std::filesystem::path& path);
void closeFile();
void setStandardErrorEnabled(bool enabled);
// The least level that reaches standard error (the log file gets every line): Info unless
// set; the game's commands keep the terminal to warnings and errors.
void setTerminalLevel(LogLevel level);
}  // namespace log

// Records every line written while it lives; tests assert the system's log texts with it.
class LogCapture {
public:
    // Quiet captures keep their lines off standard error.
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear();

private:
    friend void log::write(LogLevel, std::string_view);
    bool quiet_;
};

}  // namespace lapline
