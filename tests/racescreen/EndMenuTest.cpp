#include <gtest/gtest.h>

#include "RaceScreenFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "racescreen/EndMenuResults.h"

namespace lapline {
namespace {

TEST(EndMenuTitle, SaysWhatHappened) {
    EXPECT_EQ(EndMenuResults::titleFor("1st", 1), "YOU WIN");
    EXPECT_EQ(EndMenuResults::titleFor("2nd", 2), "2ND PLACE");
    EXPECT_EQ(EndMenuResults::titleFor("11th", 11), "11TH PLACE");
    // No place found (an ending without a finish): the race flow's label stays empty.
    EXPECT_EQ(EndMenuResults::titleFor("", 0), "RACE OVER");
}

// Where NEXT LEVEL leads, by the level and what the store says of the next one.
TEST_F(RaceHud, NextLevelNamesTheNextLevelSaysWhatOpensItAndLeadsToTheGarageAtTheEnd) {
    struct Case {
        int level;
        int levelComplete;
        const char* caption;
        const char* note;
        bool open;
        int leadsTo;  // build index; 0: not to be tapped
    };
    const Case cases[] = {
        {1, 1, "LOCKED", "Finish level 1 to open it", false, 0},
        {1, 2, "NEXT LEVEL", "Level 2: Kidney", true, 3},
        {3, 4, "GARAGE", "The last level: back to the cars", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        load(0, {1920, 1080}, c.level);
        prefs::setInt("LevelComplete", c.levelComplete);
        object("EndMenu").setActive(true);
        frames(2);
        SceneObject& next = object("EndMenu/NextLevelButton");
        EXPECT_EQ(object("EndMenu/NextLevelButton/Label").getComponent<TextLabel>()->text(),
                  c.caption);
        EXPECT_EQ(object("EndMenu/NextLevelButton/Note").getComponent<TextLabel>()->text(), c.note);
        EXPECT_EQ(next.getComponent<Button>()->interactable, c.open);
        if (c.leadsTo) {
            tap("EndMenu/NextLevelButton");
            EXPECT_EQ(world().activeSceneIndex(), c.leadsTo);
        }
    }
}

}  // namespace
}  // namespace lapline
