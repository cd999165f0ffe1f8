#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

TEST(ConfigFile, TheUserFileLiesOverTheShippedOneAndABadOneIsSkippedWithoutItsText) {
    test::TempDir dir;
    const auto shipped = dir.path() / "shipped.json";
    const auto user = dir.path() / "user.json";
    test::writeFile(shipped, R"({"a": 1, "b": {"c": 2, "d": 3}})");
    test::writeFile(user, R"({"b": {"c": 20}})");
    EXPECT_EQ(config::read(shipped, user, "Test").dump(), R"({"a":1,"b":{"c":20,"d":3}})");

    LogCapture capture;
    test::writeFile(user, R"({"b": "secret-key)");
    EXPECT_EQ(config::read(shipped, user, "Test").dump(), R"({"a":1,"b":{"c":2,"d":3}})");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.lines()[0].text.starts_with("Test: "));
    EXPECT_EQ(capture.lines()[0].text.find("secret"), std::string::npos);

    capture.clear();
    test::writeFile(shipped, "[1, 2]");
    EXPECT_EQ(config::read(shipped, dir.path() / "absent.json", "Test").dump(), "{}");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(ConfigFile, TextIsQuietWhenMissingAndWarnsWhenNotARegularFileOrTooLarge) {
    test::TempDir dir;
    const auto file = dir.path() / "settings.json";
    test::writeFile(file, R"({"a": 1})");
    EXPECT_EQ(config::readText(file, "Test"), R"({"a": 1})");

    LogCapture capture;
    EXPECT_FALSE(config::readText(dir.path() / "absent.json", "Test"));
    EXPECT_TRUE(capture.lines().empty());

    EXPECT_FALSE(config::readText(dir.path(), "Test"));  // a folder
    test::writeFile(file, std::string(65 * 1024, ' '));
    EXPECT_FALSE(config::readText(file, "Test"));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[1].text, "Test: " + file.string() + " is unreadable or too large");
}

}  // namespace
}  // namespace lapline
