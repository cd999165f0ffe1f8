#include "engine/files/Folders.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace lapline::folders {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::optional<fs::path> g_appData;
bool g_appDataInstalled = false;
std::optional<fs::path> g_persistentData;
// Why a folder found at start-up cannot be used; empty while nothing is wrong.
std::string g_appDataProblem;
std::string g_persistentDataProblem;

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Nothing when the working folder is gone (deleted while the game was started from it).
std::optional<fs::path> workingDir() {
    std::error_code ec;
    fs::path dir = fs::current_path(ec);
    return ec ? std::nullopt : std::optional<fs::path>(std::move(dir));
}

std::optional<fs::path> executableDir() {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return workingDir();
    return fs::path(std::string(buffer.data(), static_cast<size_t>(n))).parent_path();
}

// What stands in the way of reading the content folder, or nothing.
std::optional<std::string> unreadable(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return "the content folder " + dir.string() +
               (ec ? " cannot be read (" + ec.message() + ")" : " is not a folder");
    }
    if (::access(dir.c_str(), R_OK | X_OK) != 0)
        return "the content folder " + dir.string() + " cannot be read (" + std::strerror(errno) +
               ")";
    return std::nullopt;
}

fs::path findAppData(std::string& problem, bool& installed) {
    problem.clear();
    installed = false;
    if (const char* dir = env("LAPLINE_CONTENT_DIR")) {
        problem = unreadable(dir).value_or("");
        return dir;
    }
    // Installed: <prefix>/bin/lapline with <prefix>/share/lapline/content; in a build tree the
    // executable sits some folders below the source root. A candidate that is there but cannot
    // be looked into is the one meant: it is named rather than passed over.
    std::optional<fs::path> denied;
    auto holds = [&](const fs::path& content, const fs::path& inside) {
        std::error_code ec;
        if (fs::is_directory(inside, ec))
            return true;
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory &&
            !denied) {
            denied = content;
            problem =
                "the content folder " + content.string() + " cannot be read (" + ec.message() + ")";
        }
        return false;
    };
    fs::path dir = executableDir().value_or(fs::path());
    for (int up = 0; up < 6 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const fs::path beside = dir / "content";
        const fs::path shared = dir / "share" / "lapline" / "content";
        for (const fs::path& content : {beside, shared}) {
            if (holds(content, content == beside ? content / "config" : content)) {
                problem.clear();
                installed = content == shared;
                return content;
            }
        }
        if (dir == dir.parent_path())
            break;
    }
    if (denied)
        return *denied;
    const fs::path fallback = workingDir().value_or(fs::path()) / "content";
    if (unreadable(fallback)) {
        problem =
            "no content folder beside the program or in the working folder; set "
            "LAPLINE_CONTENT_DIR";
    }
    return fallback;
}

fs::path findPersistentData(std::string& problem) {
    problem.clear();
    if (const char* dir = env("LAPLINE_DATA_DIR"))
        return dir;
    if (const char* xdg = env("XDG_DATA_HOME"))
        return fs::path(xdg) / "lapline";
    if (const char* home = env("HOME"))
        return fs::path(home) / ".local" / "share" / "lapline";
    if (const auto working = workingDir())
        return *working / "lapline-data";
    problem =
        "no data folder: HOME and XDG_DATA_HOME are not set and the working folder is gone; "
        "give --data-dir";
    return {};
}

}  // namespace

const fs::path& appData() {
    std::lock_guard lock(g_mutex);
    if (!g_appData)
        g_appData = findAppData(g_appDataProblem, g_appDataInstalled);
    return *g_appData;
}

void setAppData(fs::path path) {
    std::lock_guard lock(g_mutex);
    g_appData = std::move(path);
    g_appDataProblem.clear();
    g_appDataInstalled = false;
}

fs::path writableAppData() {
    const fs::path app = appData();
    bool installed = false;
    {
        std::lock_guard lock(g_mutex);
        installed = g_appDataInstalled;
    }
    if (!installed && ::access(app.c_str(), W_OK) == 0)
        return app;
    return persistentData();
}

const fs::path& persistentData() {
    std::lock_guard lock(g_mutex);
    if (!g_persistentData) {
        g_persistentData = findPersistentData(g_persistentDataProblem);
        std::error_code ec;
        if (!g_persistentData->empty() && !fs::create_directories(*g_persistentData, ec) && ec)
            log::error("Cannot create the data folder " + g_persistentData->string());
    }
    return *g_persistentData;
}

void setPersistentData(fs::path path) {
    std::lock_guard lock(g_mutex);
    std::error_code ec;
    fs::create_directories(path, ec);
    g_persistentData = std::move(path);
    g_persistentDataProblem.clear();
}

std::optional<std::string> startupProblem() {
    appData();
    persistentData();
    std::lock_guard lock(g_mutex);
    if (!g_persistentDataProblem.empty())
        return g_persistentDataProblem;
    if (!g_appDataProblem.empty())
        return g_appDataProblem;
    return std::nullopt;
}

void reset() {
    std::lock_guard lock(g_mutex);
    g_appData.reset();
    g_appDataInstalled = false;
    g_persistentData.reset();
    g_appDataProblem.clear();
    g_persistentDataProblem.clear();
}

}  // namespace lapline::folders
