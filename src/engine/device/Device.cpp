#include "engine/device/Device.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <optional>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/files/RegularFile.h"

namespace lapline::device {

namespace {

std::mutex g_mutex;
std::optional<DeviceFacts> g_facts;
std::string g_platform = "Android";
bool g_editor = false;
bool g_headless = true;
std::vector<std::string> g_openedUrls;

std::string firstLine(const char* path) {
    std::string error;
    const std::string text = readRegularFile(path, 64 * 1024, error).value_or("");
    return text.substr(0, text.find('\n'));
}

// The identifiers already handed out start from this value, a digit short of FNV-1a's usual
// basis; it stays, so a machine keeps its identifier.
constexpr std::uint64_t kIdentifierBasis = 1469598103934665603ull;

// A hash, so the identifier is stable across runs without exposing the machine id itself.
std::string hashText(std::string_view text) {
    const std::uint64_t h = fnv1a(text, kIdentifierBasis);
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

DeviceFacts readFacts() {
    DeviceFacts f;
    utsname u{};
    if (uname(&u) == 0) {
        f.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
        f.name = u.nodename;
    }
    f.model = firstLine("/sys/devices/virtual/dmi/id/product_name");
    if (f.model.empty())
        f.model = "PC";
    std::string machineId = firstLine("/etc/machine-id");
    if (machineId.empty())
        machineId = f.name;
    f.uniqueIdentifier = hashText("lapline:" + machineId);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) {
        f.memoryMB = static_cast<int>((static_cast<long long>(pages) * pageSize) >> 20);
    }
    return f;
}

}  // namespace

const DeviceFacts& facts() {
    std::lock_guard lock(g_mutex);
    if (!g_facts)
        g_facts = readFacts();
    return *g_facts;
}

void setFacts(DeviceFacts facts) {
    std::lock_guard lock(g_mutex);
    g_facts = std::move(facts);
}

const std::string& platform() {
    return g_platform;
}
void setPlatform(std::string platform) {
    g_platform = std::move(platform);
}
bool isEditor() {
    return g_editor;
}
void setEditor(bool editor) {
    g_editor = editor;
}
void setHeadless(bool headless) {
    g_headless = headless;
}
bool headless() {
    return g_headless;
}

void openUrl(std::string_view url) {
    g_openedUrls.emplace_back(url);
    if (g_headless) {
        log::info("Open URL (headless, not opened): " + std::string(url));
        return;
    }
    // The desktop's own opener (xdg-open on Linux) gets the URL as its one argument, never
    // through a shell, and the game does not wait for the browser.
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0)
        log::error(std::string("Cannot open the link in a browser: ") + SDL_GetError());
}

const std::vector<std::string>& openedUrls() {
    return g_openedUrls;
}
void clearOpenedUrls() {
    g_openedUrls.clear();
}

}  // namespace lapline::device
