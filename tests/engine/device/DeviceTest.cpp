#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace lapline {
namespace {

TEST(Device, FactsAreReadFromTheMachine) {
    const auto& f = device::facts();
    EXPECT_FALSE(f.operatingSystem.empty());
    EXPECT_EQ(f.uniqueIdentifier.size(), 16u);
    EXPECT_GT(f.memoryMB, 0);
    EXPECT_FALSE(device::isEditor());
}

TEST(Device, HeadlessOpenUrlOnlyRecordsAndLogs) {
    device::setHeadless(true);
    device::clearOpenedUrls();
    LogCapture log;
    device::openUrl("https://example.invalid/privacy; rm -rf ~");
    ASSERT_EQ(device::openedUrls().size(), 1u);
    EXPECT_EQ(device::openedUrls()[0], "https://example.invalid/privacy; rm -rf ~");
    EXPECT_EQ(log.lines().size(), 1u);
}

// A windowed game hands the link to the desktop's opener as one argument: a stand-in
// xdg-open first on the PATH writes down what it was given.
TEST(Device, WindowedOpenUrlHandsTheLinkToTheDesktopsOpener) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lapline-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path opened = dir / "opened.txt";
    {
        std::ofstream shim(dir / "xdg-open");
        shim << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << opened.string() << ".part\"\n"
             << "mv \"" << opened.string() << ".part\" \"" << opened.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + path).c_str(), 1);

    device::setHeadless(false);
    device::clearOpenedUrls();
    LogCapture log;
    const std::string url = "https://example.invalid/privacy?a=1&b=$(id); rm -rf ~";
    device::openUrl(url);
    device::setHeadless(true);
    setenv("PATH", path.c_str(), 1);

    for (int k = 0; k < 500 && !fs::exists(opened); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream got;
    got << std::ifstream(opened).rdbuf();
    fs::remove_all(dir);
    EXPECT_EQ(got.str(), "1|" + url);
    EXPECT_EQ(device::openedUrls(), std::vector<std::string>{url});
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace lapline
