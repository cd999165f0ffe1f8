#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "race/screenshots_.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

namespace fs = std::filesystem;

// Lines of that level holding `part`.
size_t linesWith(const LogCapture& log, LogLevel level, const std::string& part) {
    size_t n = 0;
    for (const LogLine& line : log.lines())
        n += line.level == level && line.text.find(part) != std::string::npos;
    return n;
}

// A camera with the tool over a small scene, on a 40 x 24 screen: captures of 240 x 144.
class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        folders::setAppData(dir.path());
        std::string error;
        auto context = OffscreenContext::create({40, 24}, &error);
        ASSERT_TRUE(context) << error;
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        keys = std::make_shared<ScriptedInput>();
        keys->setScreenSize(40, 24);
        world.addSystem<Input>().setSource(keys);
        world.runFrame(1.0f / 60);  // the screen's size is read
        MeshBuilder b;
        b.box({-1, -1, 4}, {1, 1, 6}, {0.9f, 0.3f, 0.1f, 1});
        world.createObject("Box").addComponent<MeshRenderer>().setMesh(b.build());
        SceneObject& cam = world.createObject("Main Camera");
        cam.addComponent<Camera>();
        tool = &cam.addComponent<screenshots_>();
    }
    void TearDown() override { folders::reset(); }
    std::vector<fs::path> pictures() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            out.push_back(e.path());
        return out;
    }
    void frame() { world.runFrame(1.0f / 60); }

    test::TempDir dir;
    World world;
    RenderSystem* renderer = nullptr;
    std::shared_ptr<ScriptedInput> keys;
    screenshots_* tool = nullptr;
};

TEST_F(Screenshots, ItsSizeIsSixTimesTheScreen) {
    EXPECT_EQ(tool->resWidth, 240);
    EXPECT_EQ(tool->resHeight, 144);
    keys->setScreenSize(1080, 640);
    frame();
    const screenshots_ wide;
    EXPECT_EQ(wide.resWidth, 6480);
    EXPECT_EQ(wide.resHeight, 3840);
}

TEST_F(Screenshots, TheNameHoldsTheSizeAndTheLocalTime) {
    const std::string name = screenshots_::ScreenShotName(6480, 3840);
    const std::regex pattern(
        std::regex_replace(dir.path().string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
        R"(/screen_6480x3840_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}\.png)");
    EXPECT_TRUE(std::regex_match(name, pattern)) << name;
}

TEST_F(Screenshots, TheKeyKTakesOnePictureAfterTheFrame) {
    LogCapture log;
    keys->press("k");
    frame();
    ASSERT_EQ(pictures().size(), 1u);
    const fs::path file = pictures().front();
    const auto picture = png::load(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 240);
    EXPECT_EQ(picture->height, 144);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Took screenshot to: " + file.string()));
    EXPECT_FALSE(tool->takeHiResShot);
    // Held down, the key asks once.
    frame();
    frame();
    EXPECT_EQ(linesWith(log, LogLevel::Info, "Took screenshot to: "), 1u);
}

TEST_F(Screenshots, RequestsInOneFrameMakeOneFile) {
    LogCapture log;
    keys->press("k");
    tool->TakeHiResShot();
    tool->takescreenshot = true;
    frame();
    EXPECT_EQ(pictures().size(), 1u);
    EXPECT_EQ(linesWith(log, LogLevel::Info, "Took screenshot to: "), 1u);
    EXPECT_FALSE(tool->takescreenshot);
    EXPECT_FALSE(tool->takeHiResShot);
}

TEST_F(Screenshots, TheFieldAndAFourFingerTapAskForOneToo) {
    LogCapture log;
    tool->takescreenshot = true;
    frame();
    EXPECT_EQ(linesWith(log, LogLevel::Info, "Took screenshot to: "), 1u);
    for (int finger = 0; finger < 3; ++finger)
        keys->touch(finger, {5.0f + finger * 5, 5});
    frame();
    EXPECT_EQ(linesWith(log, LogLevel::Info, "Took screenshot to: "), 1u)
        << "three fingers are the game's";
    keys->touch(3, {30, 5});
    frame();
    EXPECT_EQ(linesWith(log, LogLevel::Info, "Took screenshot to: "), 2u);
}

// An application data folder the player cannot write (an installed game's) leaves the
// picture in the persistent data folder.
TEST_F(Screenshots, AnApplicationFolderThatCannotBeWrittenSendsThePictureToTheDataFolder) {
    LogCapture log;
    folders::setAppData(dir.path() / "missing");
    folders::setPersistentData(dir.path());
    tool->TakeHiResShot();
    frame();
    const std::string took = "Took screenshot to: ";
    const std::string file = dir.path().string() + "/screen_240x144_";
    ASSERT_EQ(linesWith(log, LogLevel::Info, took + file), 1u);
    for (const LogLine& line : log.lines()) {
        if (line.text.starts_with(took + file)) {
            EXPECT_TRUE(fs::is_regular_file(line.text.substr(took.size()))) << line.text;
        }
    }
}

TEST_F(Screenshots, NoFolderToWriteGivesAnErrorLineAndTheGameGoesOn) {
    LogCapture log;
    folders::setAppData(dir.path() / "missing");
    std::ofstream(dir.path() / "file") << "not a folder";
    folders::setPersistentData(dir.path() / "file" / "data");
    tool->TakeHiResShot();
    frame();
    EXPECT_EQ(linesWith(log, LogLevel::Error,
                        "Could not take screenshot " + dir.path().string() +
                            "/file/data/screen_240x144_"),
              1u);
    EXPECT_EQ(linesWith(log, LogLevel::Info, "Took screenshot to: "), 0u);
    EXPECT_EQ(pictures(), std::vector<fs::path>{dir.path() / "file"});
    EXPECT_FALSE(tool->takeHiResShot);
    frame();
    EXPECT_EQ(linesWith(log, LogLevel::Error, "Could not take screenshot"), 1u)
        << "not asked again";
}

TEST(ScreenshotsHeadless, WithNothingDrawingItSaysSo) {
    LogCapture log;
    World world;
    SceneObject& cam = world.createObject("Main Camera");
    cam.addComponent<Camera>();
    cam.addComponent<screenshots_>().TakeHiResShot();
    world.runFrame(1.0f / 60);
    EXPECT_EQ(linesWith(log, LogLevel::Error, ": nothing is drawn in this run"), 1u);
}

}  // namespace
}  // namespace lapline
