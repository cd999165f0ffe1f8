// The analytics configuration: the bytes as the user's copy over a fixed shipped file. Any
// bytes give settings, at worst the defaults with warnings; nothing may throw.
#include <unistd.h>

#include <fstream>

#include "FuzzSupport.h"
#include "services/analytics/AnalyticsSettings.h"

namespace {

// In memory where there is a memory file system: a run writes the file millions of times.
struct Folder {
    Folder() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        path = base / ("lapline-fuzz-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::ofstream(path / "shipped.json") << R"({"Application": {"version": "1.0"}})";
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& folder() {
    static const Folder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    lapline::fuzz::quietLog();
    const auto user = folder() / "user.json";
    std::ofstream(user, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    lapline::services::AnalyticsSettings::load(folder() / "shipped.json", user);
    return 0;
}
