#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequests.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/ConscentPopup.h"
#include "frontend/MainMenuScript.h"
#include "frontend/RateUsOnReturn.h"
#include "gamedata/CarIdentity.h"
#include "race/Communicator.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/LevelScene.h"
#include "services/analytics/AnalyticsClients.h"

namespace lapline {
namespace {

using TovarnSDKSlim::AnalyticsManager;

class FrontEndScenesTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    World world;
    LevelSet levels = loadShippedLevels();

    void SetUp() override {
        prefs::deleteAll();
        Communicator::DestroyInstance();
        services::resetAnalyticsClients();
        device::clearOpenedUrls();
        RateUsOnReturn::askedThisRun = false;
        registerScenes(world, levels, {});
    }
    void TearDown() override { Communicator::DestroyInstance(); }

    void runFor(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds / kFrame); ++k)
            world.runFrame(kFrame);
    }
    // Every object of the loaded scenes, active or not.
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const SceneObject* o : world.allObjects())
            all.insert(o->name());
        return all;
    }
    ConscentPopup& popup() { return *world.findComponent<ConscentPopup>(true); }
    size_t analyticsCalls() const { return services::analyticsLog().calls().size(); }
};

// Nothing that talks to a service starts before consent: every such component sits below
// the consent-gated object, and the start scene's own components call none.
TEST_F(FrontEndScenesTest, FirstLaunchStartsNoServiceUntilConsent) {
    const auto requestsBefore = net::WebRequests::startedInProcess();
    world.loadSceneNow(0);
    runFor(60);
    EXPECT_EQ(net::WebRequests::startedInProcess(), requestsBefore);
    EXPECT_EQ(analyticsCalls(), 0u);
    EXPECT_TRUE(AnalyticsManager::IsInstanceNull());
    EXPECT_NE(world.findWithTag("Music"), nullptr);  // music is not a service
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_TRUE(device::openedUrls().empty());

    popup().ConscentAccept();
    runFor(0.1f);
    EXPECT_FALSE(AnalyticsManager::IsInstanceNull());
    EXPECT_GT(analyticsCalls(), 0u);
    runFor(2.0f);
    EXPECT_EQ(world.activeSceneIndex(), 1);
    // The manager outlives the start scene.
    EXPECT_FALSE(AnalyticsManager::IsInstanceNull());
    EXPECT_TRUE(AnalyticsManager::Instance()->sceneObject().persistent());
}

TEST_F(FrontEndScenesTest, LaterLaunchStartsTheServicesAtOnce) {
    prefs::setInt("ConsentPopUp", 2);
    world.loadSceneNow(0);
    EXPECT_FALSE(AnalyticsManager::IsInstanceNull());
    runFor(2.1f);
    EXPECT_EQ(world.activeSceneIndex(), 1);
}

TEST_F(FrontEndScenesTest, ScenesCarryTheNamesScriptsUse) {
    world.loadSceneNow(0);
    for (const char* n : {"acceptButton", "ConscentAccept", "PrivacyPolicy", "quillManager",
                          "splash", "Music", "BootStrapScript"})
        EXPECT_TRUE(names().contains(n)) << n;

    world.loadSceneNow(1);
    std::vector<std::string> expected{"MainMenuPoints",
                                      "videoButton",
                                      "LockCarIcon",
                                      "RightArrowPressed",
                                      "LeftArrowPressed",
                                      "RightArrowOnLevelPressed",
                                      "LeftArrowOnLevelPressed",
                                      "rightArrowLevelSelection",
                                      "levelScreenPlaceholder",
                                      "SetSelectedLevel",
                                      "Instructionscrn",
                                      "RateApp",
                                      "MoreGames",
                                      "PrivacyPolicy",
                                      "PlayVideo",
                                      "ClosePlanel",
                                      "musicVolume",
                                      "carSelectionScreen",
                                      "levelSelectionScreen",
                                      "instructionScreen",
                                      "cameraPivotObject",
                                      "cars"};
    for (int k = 0; k < 10; ++k)
        expected.push_back("playButton" + std::to_string(k));
    for (int k = 1; k < 10; ++k)
        expected.push_back("carpurchaseButton" + std::to_string(k));
    for (int k = 2; k < 10; ++k)
        expected.push_back("LockCarIcon" + std::to_string(k));
    for (int k = 0; k < 3; ++k)
        expected.push_back("SetControlsType" + std::to_string(k));
    for (const auto& [number, level] : levels)
        expected.push_back("Level" + std::to_string(number));
    const auto all = names();
    for (const auto& n : expected)
        EXPECT_TRUE(all.contains(n)) << n;
}

TEST_F(FrontEndScenesTest, GarageShowsTheTenGarageCarsInSlotOrder) {
    world.loadSceneNow(1);
    world.runFrame(kFrame);
    auto* menu = world.findComponent<MainMenuScript>();
    ASSERT_EQ(menu->cars.size(), 10u);
    const auto garage = loadGarage();
    std::set<std::string> ids;
    for (size_t k = 0; k < 10; ++k) {
        auto* identity = menu->cars[k]->getComponent<CarIdentity>();
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->carId, garage[k].id);
        EXPECT_EQ(menu->cars[k]->activeSelf(), k == 0);
        ids.insert(identity->carId);
    }
    EXPECT_EQ(ids.size(), 10u);
    // No garage car counts as the race's player car.
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
}

TEST_F(FrontEndScenesTest, EveryLevelHasItsOwnPictureDrawnFromItsTrack) {
    const LevelPictures pictures = levelPictures(levels);
    ASSERT_EQ(pictures.size(), levels.size());
    std::set<std::vector<std::uint8_t>> distinct;
    auto level = levels.begin();
    for (const auto& p : pictures) {
        const Texture& t = *p->texture;
        ASSERT_GT(t.width, t.height);
        // The level's ground round the edge, road somewhere inside.
        int road = 0;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const Color c = t.pixel(x, y);
                road += c.r > 0.3f && c.r < 0.4f && c.g > 0.3f && c.g < 0.4f;
            }
        }
        EXPECT_GT(road, t.width * t.height / 50) << p->name;
        const Color ground = (level++)->second.scenery.ground;
        EXPECT_NEAR(t.pixel(0, 0).r, ground.r, 0.01f) << p->name;
        EXPECT_NEAR(t.pixel(0, 0).g, ground.g, 0.01f) << p->name;
        distinct.insert(t.pixels);
    }
    EXPECT_EQ(distinct.size(), pictures.size());
}

TEST_F(FrontEndScenesTest, RateUsPromptWaitsForAReturnFromARace) {
    prefs::setInt("ConsentPopUp", 1);
    world.loadSceneNow(0);
    world.loadSceneNow(1);
    SceneObject* window = nullptr;
    for (SceneObject* o : world.allObjects()) {
        if (o->name() == "RateUsWindow")
            window = o;
    }
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->activeSelf());  // the first entry after launch

    prefs::setInt("CompletedLevels", 3);  // level 1 won
    prefs::setInt("lastloadedLevel", 2);
    world.loadSceneNow(1);
    ASSERT_TRUE(world.find("RateUsWindow"));

    // No component sends the rating events: the answer closes the prompt and nothing more.
    LogCapture log;
    world.find("LaterButton")->getComponent<Button>()->click();
    EXPECT_FALSE(world.find("RateUsWindow"));
    for (const LogLine& line : log.lines())
        EXPECT_EQ(line.text.find("RateUs"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace lapline
