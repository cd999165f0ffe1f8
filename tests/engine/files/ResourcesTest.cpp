#include <gtest/gtest.h>

#include <fstream>

#include "engine/files/Folders.h"
#include "engine/files/Resources.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders::setAppData(dir.path() / "content");
        std::filesystem::create_directories(dir.path() / "content/resources/levels");
        std::ofstream(dir.path() / "content/resources/Quill_Settings.json") << R"({"a":1})";
        std::ofstream(dir.path() / "content/resources/levels/one.txt") << "one";
        std::ofstream(dir.path() / "content/secret.txt") << "outside";
    }
    void TearDown() override { folders::reset(); }
    test::TempDir dir;
};

TEST_F(ResourcesTest, FindsByNameWithoutExtension) {
    EXPECT_EQ(resources::readText("Quill_Settings"), R"({"a":1})");
    EXPECT_EQ(resources::readText("levels/one"), "one");
    EXPECT_EQ(resources::list(), (std::vector<std::string>{"Quill_Settings", "levels/one"}));
    EXPECT_EQ(resources::list("levels"), (std::vector<std::string>{"levels/one"}));
}

TEST_F(ResourcesTest, NamesCannotLeaveTheResourcesFolder) {
    EXPECT_FALSE(resources::readText("../secret"));
    EXPECT_FALSE(resources::readText("levels/../../secret"));
    EXPECT_FALSE(resources::find("/etc/passwd"));
    EXPECT_TRUE(resources::list("..").empty());
}

}  // namespace
}  // namespace lapline
