#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "gamedata/LevelData.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

namespace fs = std::filesystem;

const std::string kTiny = R"({
  "name": "Tiny",
  "ground": [{"name": "Road", "vertices": [[0,0,0],[10,0,0],[0,0,10]], "triangles": [0,1,2]}],
  "waypoints": [[0,1,0],[5,1,5],[9,1,1]],
  "finishLine": {"center": [0,2,0], "size": [10,4,2]},
  "spawnGrid": [{"position": [0,0.5,-5]}, {"position": [3,0.5,-5]}],
  "opponents": [{"name": "Opponent1", "tag": "AI1", "car": "hatch_red"}]
})";

std::string with(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

std::string errorOf(const std::string& text) {
    try {
        parseLevel(text, "level.json");
    } catch (const LevelError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(HostileLevelFile, EveryParserErrorIsALevelErrorThatSaysWhatIsWrong) {
    struct Case {
        std::string text, error;
    };
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    std::string many = "[0";
    for (int k = 0; k < (1 << 20); ++k)
        many += ",0";
    many += "]";
    const std::vector<Case> cases = {
        {with(kTiny, "[0,2,0]", "[0,1e400,0]"), "holds a number out of range"},
        {with(kTiny, "[0,2,0]", "[0,-1e400,0]"), "holds a number out of range"},
        {with(kTiny, "\"name\": \"Tiny\"", "\"name\": 18446744073709551616"),
         "name must be a text"},
        {with(kTiny, "\"finishLine\"", "\"numberOfLaps\": 18446744073709551615, \"finishLine\""),
         "numberOfLaps must be between 1 and 99"},
        {deep, "nests arrays and objects more than 32 deep"},
        {many, "holds more than 1048576 values"},
        {with(kTiny, "\"tag\": \"AI1\"", "\"tag\": \"Player\""),
         "opponents[0].tag \"Player\" is not distinct"},
        {with(kTiny, "\"AI1\"",
              R"("AI1\u001b[2J", "car": "hatch_red"}, {"name": "B", "tag": "AI1\u001b[2J")"),
         "opponents[1].tag \"AI1\\x1B[2J\" is not distinct"},
        {"{\"name\": \"\xff\x01", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.text);
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "got: " << error << "\nwanted: " << c.error;
        for (const char bad : {'\x01', '\x1b', '\xff'})
            EXPECT_EQ(error.find(bad), std::string::npos) << error;
    }
}

// Each waypoint is a scene object and a lap walks them all: a track needs tens, a file may
// hold 20,000, and past that it is refused, quickly, with the count.
TEST(HostileLevelFile, AFileWithMoreWaypointsThanATrackNeedsIsRefused) {
    auto waypoints = [](size_t n) {
        std::string text = "[";
        for (size_t k = 0; k < n; ++k)
            text +=
                (k ? ",[" : "[") + std::to_string(k % 97) + ",1," + std::to_string(k / 97) + "]";
        return text + "]";
    };
    const std::string at = R"([[0,1,0],[5,1,5],[9,1,1]])";
    EXPECT_EQ(errorOf(with(kTiny, at, waypoints(kMaxWaypoints))), "(no error)");
    EXPECT_NE(errorOf(with(kTiny, at, waypoints(kMaxWaypoints + 1)))
                  .find("waypoints has 20001 entries, more than the 20000 a track may have"),
              std::string::npos);
}

TEST(HostileLevelFile, OneBadLevelDoesNotStopTheOthers) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "levels");
    std::ofstream(dir.path() / "levels" / "level1.json") << kTiny;
    std::ofstream(dir.path() / "levels" / "level2.json") << with(kTiny, "[0,2,0]", "[0,1e400,0]");
    std::ofstream(dir.path() / "levels" / "level3.json") << kTiny;
    folders::setAppData(dir.path());
    LogCapture log;
    const LevelSet levels = loadShippedLevels();
    folders::reset();
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_TRUE(levels.contains(1));
    EXPECT_TRUE(levels.contains(3));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("level2.json: holds a number out of range"),
              std::string::npos)
        << log.lines()[0].text;
}

}  // namespace
}  // namespace lapline
