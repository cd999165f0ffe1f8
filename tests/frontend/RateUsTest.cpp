/*
 * Tests when the rate-us popup is due, when entering the menu shows it, and what each answer
 * stores. The fixture's menu scene puts the popup and RateUsOnReturn on one root object, and
 * enterFrom records the scene left behind before loading it. Preferences carry an answer from one
 * entry to the next, while the static askedThisRun limits the asking to once a run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "frontend/RateUsOnReturn.h"
#include "services/rateus/RateUsPopup.h"

namespace lapline::test {
namespace {

using services::RateUsPopup;

class RateUsTest : public ::testing::Test {
protected:
    World world;
    RateUsPopup* popup = nullptr;
    std::vector<std::string> answers;

    void SetUp() override {
        prefs::deleteAll();
        device::clearOpenedUrls();
        // The flag is static and outlives both scene and test, so it is reset by hand; setting it
        // to false again stands for a new launch.
        RateUsOnReturn::askedThisRun = false;
        world.scenes().add(1, "MainMenu", [this](World& w) {
            SceneObject& root = w.createObject("RateUsPopup");
            popup = &root.addComponent<RateUsPopup>();
            SceneObject& window = w.createObject("window");
            window.transform().setParent(&root.transform());
            window.setActive(false);
            popup->window = &window;
            // Each load builds a new popup that reports to the same vector, so answers add up over
            // several entries within a test.
            popup->onAnswered.addListener([this](const std::string& a) { answers.push_back(a); });
            root.addComponent<RateUsOnReturn>().popup = popup;
        });
    }
    // The menu entered with "lastloadedLevel" as the scene before it left it.
    void enterFrom(int scene) {
        prefs::setInt("lastloadedLevel", scene);
        world.loadSceneNow(1);
    }
};

TEST_F(RateUsTest, DueWhileRatePopUpIsTenOrAbsentAndNotDeclined) {
    EXPECT_TRUE(RateUsPopup::isDue());
    prefs::setInt("RatePopUp", 10);
    EXPECT_TRUE(RateUsPopup::isDue());
    prefs::setInt("RatePopUp", 3);
    EXPECT_FALSE(RateUsPopup::isDue());
    prefs::setInt("RatePopUp", 10);
    // A stored -1 here wins over a RatePopUp of 10, which alone would make the popup due.
    prefs::setInt("NUMOFLEVELPLAYED", -1);
    EXPECT_FALSE(RateUsPopup::isDue());
}

TEST_F(RateUsTest, NeverShownRightAfterLaunchOrBeforeARaceIsWon) {
    prefs::setInt("CompletedLevels", 3);
    enterFrom(0);
    EXPECT_FALSE(popup->showing());
    prefs::setInt("CompletedLevels", 2);
    prefs::setInt("LevelComplete", 2);
    enterFrom(2);  // a race finished, but not won
    EXPECT_FALSE(popup->showing());
}

TEST_F(RateUsTest, ShownOnReturnFromARaceOnceARun) {
    prefs::setInt("CompletedLevels", 3);
    enterFrom(2);
    EXPECT_TRUE(popup->showing());
    popup->Later();
    EXPECT_FALSE(popup->showing());
    EXPECT_EQ(answers, std::vector<std::string>{"Later"});
    EXPECT_FALSE(prefs::hasKey("RatePopUp"));
    // Later stored nothing, so the popup would still be due; only the once-a-run flag keeps this
    // entry quiet. The load also replaces popup with the one of the new scene.
    enterFrom(3);
    EXPECT_FALSE(popup->showing());
}

TEST_F(RateUsTest, RateStoresOneAndOpensTheStoredLink) {
    prefs::setString("RateURL", "market://details?id=com.example.lapline");
    prefs::setInt("CompletedLevels", 3);
    enterFrom(2);
    popup->Rate();
    // Drops the store in memory, so the read below comes from the saved file and fails if Rate did
    // not save.
    SettingsStore::resetShared();
    EXPECT_EQ(prefs::getInt("RatePopUp", 0), 1);
    EXPECT_EQ(device::openedUrls(),
              std::vector<std::string>{"market://details?id=com.example.lapline"});
    EXPECT_FALSE(RateUsPopup::isDue());
}

TEST_F(RateUsTest, NeverIsForGood) {
    prefs::setInt("CompletedLevels", 3);
    enterFrom(2);
    popup->Never();
    SettingsStore::resetShared();
    EXPECT_EQ(prefs::getInt("NUMOFLEVELPLAYED", 0), -1);
    RateUsOnReturn::askedThisRun = false;  // a later run
    enterFrom(2);
    EXPECT_FALSE(popup->showing());
    EXPECT_TRUE(device::openedUrls().empty());
}

}  // namespace
}  // namespace lapline::test
