#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lapline
