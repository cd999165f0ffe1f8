#include <gtest/gtest.h>

#include <string>

#include "MenuSceneFixture.h"
#include "engine/ui/TextLabel.h"
#include "menus/LevelChoiceDisplay.h"
#include "menus/LevelChoiceScreen.h"
#include "race/LevelRecord.h"

namespace lapline {
namespace {

class LevelChoiceTest : public test::MenuSceneFixture {
protected:
    void open() {
        launch();
        click("playButton0");
    }
    std::string text(const std::string& name) { return component<TextLabel>(name).text(); }
    bool shown(const std::string& name) { return world->find(name) != nullptr; }
};

TEST(LevelChoiceTexts, SayWhatAPlayerNeedsToKnow) {
    EXPECT_EQ(LevelChoiceDisplay::bestText({}), "Not finished yet");
    // Truncated, as the race clock shows it.
    EXPECT_EQ(LevelChoiceDisplay::bestText({83.456f, 1}), "Best 1:23.45, 1st place");
    EXPECT_EQ(LevelChoiceDisplay::bestText({61.0f, 12}), "Best 1:01.00, #12 place");
    EXPECT_EQ(LevelChoiceDisplay::bestText({61.0f, std::nullopt}), "Best 1:01.00");
    EXPECT_EQ(LevelChoiceDisplay::arrowNoteText(1, 2), "Win level 1 to see level 2");
    EXPECT_EQ(LevelChoiceDisplay::lockText(3), "Finish level 2 to open");
    LevelData level;
    level.name = "Square";
    level.numberOfLaps = 1;
    level.waypoints = {{0, 0, 0}, {500, 0, 0}, {500, 0, 500}, {0, 0, 500}};
    EXPECT_EQ(levelSummary(4, level), "Level 4: Square \u00b7 1 lap of 2.0 km");
}

// A first launch: level 1 only, its picture's arrow held, and every locked level says
// what opens it.
TEST_F(LevelChoiceTest, AFirstLaunchSaysWhatOpensWhat) {
    open();
    EXPECT_TRUE(text("LevelName").starts_with("Level 1: Oval \u00b7 3 laps of "))
        << text("LevelName");
    EXPECT_EQ(text("BestFinish"), "Not finished yet");
    EXPECT_EQ(text("ArrowNote"), "Win level 1 to see level 2");
    EXPECT_FALSE(shown("Level1Lock"));
    EXPECT_EQ(text("Level2Lock"), "Finish level 1 to open");
    EXPECT_EQ(text("Level3Lock"), "Finish level 2 to open");
}

// Level 1 won in 1:23.45: its best shows, level 2 opens and its picture can be reached,
// where the arrow is held again until level 2 is won.
TEST_F(LevelChoiceTest, TheBestFinishShowsAndTheArrowSaysWhyItStops) {
    prefs::setInt("LevelComplete", 2);
    prefs::setInt("CompletedLevels", 3);
    LevelRecord::finished(1, 83.45f, 1);
    open();
    EXPECT_EQ(text("BestFinish"), "Best 1:23.45, 1st place");
    EXPECT_FALSE(shown("ArrowNote"));
    EXPECT_FALSE(shown("Level2Lock"));
    EXPECT_TRUE(shown("Level3Lock"));
    click("RightArrowOnLevelPressed");
    EXPECT_TRUE(text("LevelName").starts_with("Level 2: ")) << text("LevelName");
    EXPECT_EQ(text("BestFinish"), "Not finished yet");
    EXPECT_EQ(text("ArrowNote"), "Win level 2 to see level 3");
}

}  // namespace
}  // namespace lapline
