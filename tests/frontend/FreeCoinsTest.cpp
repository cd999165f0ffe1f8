#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "frontend/Coins.h"

namespace lapline::test {
namespace {

class FreeCoinsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        enter();
        panel->sceneObject().setActive(true);
    }
    bool panelOpen() const { return panel->sceneObject().activeSelf(); }
};

TEST_F(FreeCoinsTest, FirstRewardOnAnEmptyStorePaysFiveHundred) {
    FakeAds ads;
    LogCapture log;
    panel->PlayVideo();
    EXPECT_EQ(prefs::getInt("scores", -1), 500);
    EXPECT_EQ(panel->coins->text(), "500");
    EXPECT_TRUE(log.contains("score 500"));
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(AdRewardManager::RM->rewardType, AdRewardManager::RewardType::None);
}

TEST_F(FreeCoinsTest, VideoClosedWithoutTheRewardOnlyClosesThePanel) {
    FakeAds ads;
    ads.rewardEarned = false;
    prefs::setInt("scores", 300);
    panel->PlayVideo();
    EXPECT_EQ(prefs::getInt("scores", -1), 300);
    EXPECT_FALSE(panelOpen());
}

TEST_F(FreeCoinsTest, TwoRewardsNeedTwoVideosAndASecondCloseAloneIsFree) {
    FakeAds ads;
    panel->PlayVideo();
    panel->sceneObject().setActive(true);
    panel->PlayVideo();
    EXPECT_EQ(prefs::getInt("scores", -1), 1000);
    EXPECT_EQ(ads.rewardedShown, 2);
    AdRewardManager::RM->RewardMananger(true);  // a close with nothing pending
    EXPECT_EQ(prefs::getInt("scores", -1), 1000);
}

TEST_F(FreeCoinsTest, NoVideoLoadedLeavesThePanelOpenAndPaysNothing) {
    FakeAds ads;
    ads.videoLoaded = false;
    panel->PlayVideo();
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(prefs::hasKey("scores"));
    EXPECT_EQ(AdRewardManager::RM->rewardType, AdRewardManager::RewardType::FreeCoins);
}

TEST_F(FreeCoinsTest, WithoutTheFacadeNothingIsAskedOrPaidOutsideTheAuthoringTool) {
    panel->PlayVideo();
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(prefs::hasKey("scores"));
    EXPECT_EQ(AdRewardManager::RM->rewardType, AdRewardManager::RewardType::None);

    device::setEditor(true);
    panel->PlayVideo();
    device::setEditor(false);
    EXPECT_EQ(prefs::getInt("scores", -1), 500);
}

TEST_F(FreeCoinsTest, RewardIsNotSavedUntilTheNextSave) {
    FakeAds ads;
    prefs::save();
    panel->PlayVideo();
    SettingsStore::resetShared();
    EXPECT_FALSE(prefs::hasKey("scores"));
}

TEST_F(FreeCoinsTest, FirstLiveManagerIsRegisteredAndADestroyedOneIsReplaced) {
    AdRewardManager* first = AdRewardManager::RM.get();
    ASSERT_TRUE(first);
    SceneObject& second = world.createObject("Second");
    second.addComponent<AdRewardManager>();
    EXPECT_EQ(AdRewardManager::RM.get(), first);
    world.destroyImmediate(first->sceneObject());
    EXPECT_FALSE(AdRewardManager::RM);
    SceneObject& third = world.createObject("Third");
    auto& next = third.addComponent<AdRewardManager>();
    EXPECT_EQ(AdRewardManager::RM.get(), &next);
}

TEST_F(FreeCoinsTest, WithoutARewardManagerNoVideoIsWatchedForNothing) {
    FakeAds ads;
    world.destroyImmediate(AdRewardManager::RM->sceneObject());
    LogCapture log;
    panel->PlayVideo();
    EXPECT_EQ(ads.rewardedShown, 0);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "FreeCoins: no AdRewardManager in the scene; no video requested"));
}

TEST(CoinsTest, BalanceIsHeldToTheInt32Range) {
    prefs::setInt("scores", 2147483400);
    EXPECT_EQ(coins::add(500), 2147483647);
    prefs::setInt("scores", -2147483600);
    EXPECT_EQ(coins::add(-500), -2147483648);
}

}  // namespace
}  // namespace lapline::test
