#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "scenes/AdsObject.h"
#include "scenes/LevelScene.h"
#include "services/ads/AdsFixture.h"
#include "services/analytics/AnalyticsClients.h"

namespace lapline {
namespace {

namespace ads = services::ads;

// The shipped scenes with the ads object activated as the start-up leaves it.
class AdPlacementsTest : public ads::test::AdsFixture {
protected:
    static constexpr int kLevel1 = 2;
    LogCapture logs;

    void SetUp() override {
        AdsFixture::SetUp();
        services::resetAnalyticsClients();
        prefs::deleteAll();
        Communicator::DestroyInstance();
        prefs::setString("AndriodBanner", ads::test::kBannerId);
        prefs::setString("AndriodInterstitial", ads::test::kInterstitialId);
        prefs::setString("AndroidRewarded", ads::test::kRewardedId);
        registerScenes(world, loadShippedLevels(), RaceSetup{});
        SceneObject& analytics = world.createObject("AnalyticsManager");
        analytics.setActive(false);  // so it is told to survive scene loads before it starts
        analytics.addComponent<TovarnSDKSlim::AnalyticsManager>().DontDestroyLoad = true;
        analytics.setActive(true);
        buildAdsObject(world).setActive(true);
        seconds(7);  // initialised, checked, loaded
    }
    void TearDown() override {
        Communicator::DestroyInstance();
        AdsFixture::TearDown();
    }

    size_t shown() { return network().calls().count("InterstitialAd.show"); }
    std::vector<std::string> pauseScreens() {
        std::vector<std::string> screens;
        for (const auto& c : services::analyticsLog().calls("Firebase")) {
            const std::string name = c.arguments.value("screenName", "");
            if (c.call == "setCurrentScreen" && name.starts_with("OnApplicationPause"))
                screens.push_back(name);
        }
        return screens;
    }
    GameManager& gameManager() { return *world.find("GameManager")->getComponent<GameManager>(); }
    // Until the next check has loaded a fresh interstitial.
    void untilReloaded() {
        ASSERT_TRUE(runner.runUntil(
            [&] { return AdsManager::instance->admobscript->InterstitialLoaded(); }, 400));
    }
};

TEST_F(AdPlacementsTest, TheRaceShowsInterstitialsAtSetUpPauseAndRestartOnly) {
    world.loadScene(1);
    seconds(1);
    ASSERT_TRUE(AdsManager::instance);  // the ads object survived the scene load
    EXPECT_EQ(shown(), 0u);

    world.loadScene(kLevel1);  // at the end of the next frame
    seconds(0.75f);
    EXPECT_EQ(shown(), 1u);  // level set-up
    ASSERT_NE(network().fullScreenAd(), nullptr);
    EXPECT_FALSE(gameManager().isEngineOn);
    seconds(5);  // it closes itself; level time stood still meanwhile
    EXPECT_EQ(network().fullScreenAd(), nullptr);
    // The game was paused underneath, as the analytics manager's pause events tell.
    EXPECT_EQ(pauseScreens(),
              (std::vector<std::string>{"OnApplicationPause_True", "OnApplicationPause_False"}));
    EXPECT_LT(world.time().timeSinceLevelLoad, 2.0f);  // of the 5.75 s since the load
    EXPECT_FALSE(gameManager().isEngineOn);
    ASSERT_TRUE(runner.runUntil([&] { return gameManager().isEngineOn; }, 100));
    EXPECT_GT(world.time().timeSinceLevelLoad, 3.0f);

    untilReloaded();
    gameManager().Pause();
    EXPECT_EQ(shown(), 2u);
    seconds(6);
    EXPECT_EQ(world.time().timeScale, 0);  // still paused once the ad has gone
    gameManager().Resume();

    untilReloaded();
    gameManager().Restart();
    EXPECT_EQ(shown(), 3u);
    seconds(6);
    EXPECT_EQ(world.activeSceneIndex(), kLevel1);
    // The restarted level's set-up asked too, while the restart's ad was up.
    EXPECT_EQ(logs.count("Engine : Interstitial is not ready yet"), 1u);

    untilReloaded();
    Communicator::GetInstance()->gameState = 3;  // the player crossed the line: the end menu
    seconds(6);
    EXPECT_EQ(shown(), 3u);

    untilReloaded();
    gameManager().NextLevelPressed();
    seconds(0.5f);
    gameManager().MainMenuPressed();
    seconds(0.5f);
    EXPECT_EQ(shown(), 4u);  // the next level's set-up; leaving for the menu shows none
    EXPECT_EQ(world.activeSceneIndex(), 1);
}

}  // namespace
}  // namespace lapline
