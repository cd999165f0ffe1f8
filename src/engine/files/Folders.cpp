#include "engine/files/Folders.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace lapline::folders {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::optional<fs::path> g_appData;
bool g_appDataInstalled = false;
std::optional<fs::path> g_persistentData;

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path executableDir() {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return fs::current_path();
    return fs::path(std::string(buffer.data(), static_cast<size_t>(n))).parent_path();
}

fs::path findAppData(bool& installed) {
    installed = false;
    if (const char* dir = env("LAPLINE_CONTENT_DIR"))
        return dir;
    // Installed: <prefix>/bin/lapline with <prefix>/share/lapline/content; in a build tree the
    // executable sits some folders below the source root.
    fs::path dir = executableDir();
    for (int up = 0; up < 6 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (fs::is_directory(dir / "content" / "config"))
            return dir / "content";
        if (fs::is_directory(dir / "share" / "lapline" / "content")) {
            installed = true;
            return dir / "share" / "lapline" / "content";
        }
        if (dir == dir.parent_path())
            break;
    }
    return fs::current_path() / "content";
}

fs::path findPersistentData() {
    if (const char* dir = env("LAPLINE_DATA_DIR"))
        return dir;
    if (const char* xdg = env("XDG_DATA_HOME"))
        return fs::path(xdg) / "lapline";
    if (const char* home = env("HOME"))
        return fs::path(home) / ".local" / "share" / "lapline";
    return fs::current_path() / "lapline-data";
}

}  // namespace

const fs::path& appData() {
    std::lock_guard lock(g_mutex);
    if (!g_appData)
        g_appData = findAppData(g_appDataInstalled);
    return *g_appData;
}

void setAppData(fs::path path) {
    std::lock_guard lock(g_mutex);
    g_appData = std::move(path);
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
        g_persistentData = findPersistentData();
        std::error_code ec;
        fs::create_directories(*g_persistentData, ec);
        if (ec)
            log::error("Cannot create the data folder " + g_persistentData->string());
    }
    return *g_persistentData;
}

void setPersistentData(fs::path path) {
    std::lock_guard lock(g_mutex);
    std::error_code ec;
    fs::create_directories(path, ec);
    g_persistentData = std::move(path);
}

void reset() {
    std::lock_guard lock(g_mutex);
    g_appData.reset();
    g_appDataInstalled = false;
    g_persistentData.reset();
}

}  // namespace lapline::folders
