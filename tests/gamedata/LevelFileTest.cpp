#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "gamedata/LevelData.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

// Distance along the finish line's driving direction (its yaw), from the line.
float alongLine(const LevelData& level, Vec3 p) {
    const float yaw = level.finishLine.yaw * 3.14159265f / 180.0f;
    const Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    return dot(p - level.finishLine.center, forward);
}

TEST(LevelFileTest, ShippedCircuitsAreDistinctClosedAndFollowTheFinishLineRule) {
    const int count = shippedLevelCount();
    ASSERT_GE(count, 3);
    std::set<std::string> names;
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelData level = loadLevelFile(levelFile(n));
        names.insert(level.name);
        // One grid slot per car, and every place has its ordinal text.
        EXPECT_EQ(level.spawnGrid.size(), level.opponents.size() + 1);
        EXPECT_LE(level.maxCars(), 11);
        EXPECT_EQ(level.numberOFCarsend, level.maxCars());
        EXPECT_EQ(level.numberOfLaps, 3);
        ASSERT_FALSE(level.ground.empty());
        EXPECT_FALSE(level.fences.empty());
        EXPECT_FALSE(level.deadZones.empty());

        const auto& w = level.waypoints;
        for (size_t k = 0; k + 1 < w.size(); ++k)
            EXPECT_LE(distance(w[k], w[k + 1]), 50.0f) << "nodes " << k << " and " << k + 1;
        // Node 0 lies past the line by more than the reach, so a car crosses the line
        // before it can reach node 0; the final node lies before the line.
        EXPECT_GT(alongLine(level, w.front()), 60.0f + level.finishLine.size.z);
        EXPECT_LT(alongLine(level, w.back()), 0.0f);
        EXPECT_GT(alongLine(level, w.back()), -60.0f);
        EXPECT_LT(distance(w.back(), w.front()), 100.0f) << "the path closes";
        for (const auto& slot : level.spawnGrid)
            EXPECT_LT(alongLine(level, slot.position), -level.finishLine.size.z / 2);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(count)) << "every circuit is its own";
}

class LevelErrorTest : public ::testing::Test {
protected:
    std::string errorFor(const std::string& text) {
        const auto file = dir.path() / "level.json";
        std::ofstream(file) << text;
        try {
            loadLevelFile(file);
        } catch (const LevelError& e) {
            const std::string prefix = "level file " + file.string() + ": ";
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
            return std::string(e.what()).substr(prefix.size());
        }
        ADD_FAILURE() << "no error for " << text;
        return "";
    }
    test::TempDir dir;
};

constexpr const char* kValid = R"({
  "name": "Tiny", "numberOfLaps": 2,
  "ground": [{"name": "Road", "vertices": [[0,0,0],[10,0,0],[0,0,10]], "triangles": [0,1,2]}],
  "waypoints": [[0,1,0],[5,1,5],[9,1,1]],
  "finishLine": {"center": [0,2,0], "size": [10,4,2]},
  "spawnGrid": [{"position": [0,0.5,-5]}, {"position": [3,0.5,-5], "yaw": 10}],
  "opponents": [{"name": "Opponent1", "tag": "AI1", "car": "hatch_red"}]
})";

TEST_F(LevelErrorTest, ValidMinimalFileKeepsDefaults) {
    const auto file = dir.path() / "level.json";
    std::ofstream(file) << kValid;
    const LevelData level = loadLevelFile(file);
    EXPECT_EQ(level.numberOfLaps, 2);
    EXPECT_EQ(level.numberOFCarsend, 2);
    EXPECT_EQ(level.maxCars(), 2);
    EXPECT_TRUE(level.fences.empty());
    EXPECT_EQ(level.spawnGrid[1].yaw, 10.0f);
    // Without a scenery the land looks like the park's.
    EXPECT_EQ(level.scenery.plants, LevelData::Scenery::Plants::Trees);
    EXPECT_EQ(level.scenery.ground, LevelData::Scenery{}.ground);
}

TEST(LevelFileTest, EachShippedLevelHasSceneryOfItsOwn) {
    std::set<std::string> names;
    std::set<LevelData::Scenery::Plants> plants;
    std::set<std::tuple<float, float, float>> skies;
    for (int n = 1; n <= shippedLevelCount(); ++n) {
        const LevelData::Scenery look = loadLevelFile(levelFile(n)).scenery;
        names.insert(look.name);
        plants.insert(look.plants);
        skies.insert({look.sky.r, look.sky.g, look.sky.b});
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(plants.size(), 3u);
    EXPECT_EQ(skies.size(), 3u);
}

TEST_F(LevelErrorTest, MissingFileNamesTheFile) {
    const auto file = dir.path() / "level9.json";
    try {
        loadLevelFile(file);
        FAIL();
    } catch (const LevelError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("level file " + file.string() + ": is missing", 0),
                  0u)
            << e.what();
    }
}

TEST_F(LevelErrorTest, MalformedFilesSayWhatIsWrong) {
    auto with = [](const std::string& from, const std::string& to) {
        std::string text = kValid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"name\": ", "not valid JSON"},
        {"[1, 2]", "the file must be an object"},
        {with("\"waypoints\": [[0,1,0],[5,1,5],[9,1,1]],", ""), "\"waypoints\" is missing"},
        {with("[[0,1,0],[5,1,5],[9,1,1]]", "[[0,1,0],[5,1]]"),
         "waypoints must be an array of at least 3 entries"},
        {with("[[0,1,0],[5,1,5],[9,1,1]]", "[[0,1,0],[5,1],[9,1,1]]"),
         "waypoints[1] must be a point [x, y, z]"},
        {with("[0,1,2]", "[0,1,7]"), "ground[0].triangles[2] must be between 0 and 2"},
        {with("[0,1,2]", "[0,1]"), "ground[0].triangles must be an array"},
        {with("\"numberOfLaps\": 2", "\"numberOfLaps\": 0"), "numberOfLaps must be between 1"},
        {with("\"numberOfLaps\": 2", "\"numberOfLaps\": \"two\""),
         "numberOfLaps must be a whole number"},
        {with("\"tag\": \"AI1\"", "\"tag\": \"Player\""),
         "opponents[0].tag \"Player\" is not distinct"},
        {with(", \"car\": \"hatch_red\"", ""), "opponents[0]: \"car\" is missing"},
        {with("\"yaw\": 10", "\"yaw\": 10, \"lane\": 25"),
         "spawnGrid[1].lane must be between -20 and 20"},
        {with("\"tag\": \"AI1\"", "\"tag\": \"AI1\", \"topSpeedKmh\": 5"),
         "opponents[0].topSpeedKmh must be between 20 and 400"},
        {with("\"size\": [10,4,2]", "\"size\": [10,-4,2]"), "finishLine.size must be positive"},
        {with("[0,2,0]", "[0,2e300,0]"), "finishLine.center[1] is out of range"},
        {with("\"name\": \"Tiny\"", "\"name\": \"Tiny\", \"scenery\": {\"plants\": \"cacti\"}"),
         "scenery.plants must be \"trees\", \"rocks\" or \"palms\", not \"cacti\""},
        {with("\"name\": \"Tiny\"", "\"name\": \"Tiny\", \"scenery\": {\"sky\": [0.2, 1.5, 0.3]}"),
         "scenery.sky[1] must be between 0 and 1"},
        {with("\"name\": \"Tiny\"", "\"name\": \"Tiny\", \"scenery\": {\"ground\": [1, 1]}"),
         "scenery.ground must be a colour [red, green, blue]"},
        {with("\"name\": \"Tiny\"", "\"name\": \"Tiny\", \"scenery\": {\"hazeTo\": 50}"),
         "scenery.hazeTo must be beyond scenery.hazeFrom"},
    };
    for (const Case& c : cases) {
        const std::string error = errorFor(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

}  // namespace
}  // namespace lapline
