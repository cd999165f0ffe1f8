#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "services/analytics/AnalyticsSettings.h"
#include "support/TempDir.h"

namespace lapline::services {
namespace {

bool anyLineHas(const LogCapture& capture, std::string_view text) {
    for (const auto& line : capture.lines()) {
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class AnalyticsSettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path shipped = dir.path() / "content" / "config" / "analytics.json";
    std::filesystem::path user = dir.path() / "data" / "config" / "analytics.json";
};

TEST_F(AnalyticsSettingsTest, TheUserFileOverridesTheShippedOneMemberByMember) {
    lapline::test::writeFile(shipped, R"({
        "AnalyticsManager": {"ApsFlyerDevKey": "shipped-key", "GooglePlayId": "com.shipped"},
        "Firebase": {"dependencyStatus": "Available"},
        "Facebook": {"appIds": ["1", "2", "3"]}
    })");
    lapline::test::writeFile(user, R"({"AnalyticsManager": {"ApsFlyerDevKey": "user-key"},
                    "Firebase": {"dependencyStatus": "UnavailableMissing"}})");

    const auto s = AnalyticsSettings::load(shipped, user);
    EXPECT_EQ(s.ApsFlyerDevKey, "user-key");
    EXPECT_EQ(s.GooglePlayId, "com.shipped");
    EXPECT_EQ(s.AppStoreId, "");
    EXPECT_EQ(s.firebaseDependencyStatus, "UnavailableMissing");
    EXPECT_EQ(s.facebookAppIds, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(s.applicationVersion, "1.0");
}

TEST_F(AnalyticsSettingsTest, BadFilesAndMembersKeepDefaultsAndNeverLogAValue) {
    LogCapture capture;
    lapline::test::writeFile(shipped, R"({"AnalyticsManager": {"ApsFlyerDevKey": "secret-dev-key",
                                            "AppStoreId": 12},
                       "Facebook": {"appIds": "secret-app-id"}})");
    lapline::test::writeFile(user, R"({"AnalyticsManager": {"ApsFlyerDevKey": "secret-user-key" )");

    const auto s = AnalyticsSettings::load(shipped, user);
    EXPECT_EQ(s.ApsFlyerDevKey, "secret-dev-key");
    EXPECT_EQ(s.AppStoreId, "");
    EXPECT_TRUE(s.facebookAppIds.empty());
    EXPECT_TRUE(capture.contains(LogLevel::Warning,
                                 "Analytics settings: AnalyticsManager.AppStoreId is not a text"));
    EXPECT_TRUE(capture.contains(LogLevel::Warning,
                                 "Analytics settings: Facebook.appIds is not a list of texts"));
    EXPECT_TRUE(anyLineHas(capture, "is not valid JSON (byte "));
    EXPECT_FALSE(anyLineHas(capture, "secret"));
}

TEST_F(AnalyticsSettingsTest, MissingFilesGiveDefaults) {
    LogCapture capture;
    const auto s = AnalyticsSettings::load(shipped, user);
    EXPECT_EQ(s.firebaseDependencyStatus, "Available");
    EXPECT_TRUE(s.ApsFlyerDevKey.empty());
    EXPECT_TRUE(anyLineHas(capture, "services use defaults"));
}

TEST(AnalyticsSettingsShipped, TheShippedFileIsReadable) {
    LogCapture capture;
    const auto s = AnalyticsSettings::load();
    EXPECT_EQ(s.firebaseDependencyStatus, "Available");
    EXPECT_FALSE(s.facebookAppIds.empty());
    EXPECT_EQ(capture.lines().size(), 0u);
}

}  // namespace
}  // namespace lapline::services

namespace lapline::services {
namespace {

TEST(AnalyticsSettingsHostile, NumbersThatDoNotFitAndDeepFilesGiveWarningsAndDefaults) {
    test::TempDir dir;
    const auto shipped = dir.path() / "analytics.json";
    const auto user = dir.path() / "user.json";
    lapline::test::writeFile(shipped,
                             R"({"Application": {"version": "2.0"}, "Firebase": {"n": 1e400}})");
    lapline::test::writeFile(user, std::string(200, '[') + std::string(200, ']'));
    LogCapture capture;
    const auto s = AnalyticsSettings::load(shipped, user);
    EXPECT_EQ(s.applicationVersion, "1.0");
    EXPECT_TRUE(anyLineHas(capture, "analytics.json holds a number out of range"));
    EXPECT_TRUE(anyLineHas(capture, "user.json nests arrays and objects more than 16 deep"));
}

}  // namespace
}  // namespace lapline::services
