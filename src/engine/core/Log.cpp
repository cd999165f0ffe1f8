#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>
#include <mutex>

#include "engine/core/AppendFile.h"

namespace lapline {

namespace {

struct LogState {
    std::mutex mutex;
    AppendFile file;
    bool stderrEnabled = true;
    LogLevel terminalLevel = LogLevel::Info;
    std::vector<std::pair<LogCapture*, std::vector<LogLine>>> captures;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    bool quiet = false;
    for (auto& [capture, lines] : s.captures) {
        lines.push_back({level, std::string(text)});
        quiet = quiet || capture->quiet_;
    }
    if (s.stderrEnabled && !quiet && level >= s.terminalLevel)
        std::cerr << '[' << levelName(level) << "] " << text << '\n';
    if (s.file.isOpen()) {
        std::string error;
        const std::string line =
            '[' + std::string(levelName(level)) + "] " + std::string(text) + '\n';
        if (!s.file.append(line, error))
            std::cerr << "[error] log file: " << error << "; logging to it stops\n";
    }
}

void info(std::string_view text) {
    write(LogLevel::Info, text);
}
void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}

bool openFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string error;
    if (!s.file.open(path, kFileLimit, error)) {
        std::cerr << "[error] log file: " << error << "; logging to standard error only\n";
        return false;
    }
    return true;
}

void closeFile() {
    std::lock_guard lock(state().mutex);
    state().file.close();
}

void setStandardErrorEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().stderrEnabled = enabled;
}

void setTerminalLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().terminalLevel = level;
}

}  // namespace log

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(state().mutex);
    state().captures.emplace_back(this, std::vector<LogLine>{});
}

LogCapture::~LogCapture() {
    std::lock_guard lock(state().mutex);
    auto& captures = state().captures;
    std::erase_if(captures, [this](const auto& entry) { return entry.first == this; });
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    for (const auto& [capture, lines] : state().captures) {
        if (capture == this)
            return lines;
    }
    return {};
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    const auto all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

size_t LogCapture::count(std::string_view text) const {
    const auto all = lines();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const LogLine& l) { return l.text == text; }));
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    for (auto& [capture, lines] : state().captures) {
        if (capture == this)
            lines.clear();
    }
}

}  // namespace lapline
