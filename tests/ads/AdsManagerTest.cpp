#include <gtest/gtest.h>

#include "ads/AdsObjectFixture.h"
#include "ads/AdunionEntry.h"
#include "ads/LevelScreenAds.h"
#include "engine/device/Device.h"

namespace lapline::test {
namespace {

using AdsManagerTest = AdsObjectFixture;

// Does what the race's pause button does: the interstitial, then time stops.
class PauseButton : public Component {
public:
    void press() {
        if (AdsManager::instance)
            AdsManager::instance->ShowInterstitial();
        world().setTimeScale(0);
    }
};

TEST_F(AdsManagerTest, TheFirstFacadeStaysTheInstanceAndEachRequestsItsOwnBanner) {
    activateAdsObject();
    AdsManager* first = facade;
    SceneObject& other = world.createObject("SecondAds");
    auto& secondMediation = other.addComponent<MediationScript>();
    auto& second = other.addComponent<AdsManager>();
    second.admobscript = &secondMediation;
    EXPECT_EQ(AdsManager::instance.get(), first);
    seconds(9.75f);
    EXPECT_EQ(count("BannerView.create"), 0u);
    EXPECT_TRUE(facade->isInvoking("RequestBanner"));
    seconds(0.25f);
    EXPECT_EQ(count("BannerView.create"), 2u);
    EXPECT_TRUE(mediation->IsBannerLoaded());
    EXPECT_TRUE(secondMediation.IsBannerLoaded());
    seconds(30);
    EXPECT_EQ(count("BannerView.create"), 2u);  // the run's only banner requests
    EXPECT_EQ(AdsManager::instance.get(), first);
}

TEST_F(AdsManagerTest, ADestroyedFacadeCountsAsAbsentAndTheNextOneTakesItsPlace) {
    activateAdsObject();
    world.destroyImmediate(*adsObject);
    EXPECT_FALSE(AdsManager::instance);
    activateAdsObject();
    EXPECT_EQ(AdsManager::instance.get(), facade);
}

TEST_F(AdsManagerTest, PausingShowsTheInterstitialFirstThenStopsTimeAndThePendingBannerWaits) {
    activateAdsObject();
    auto& pause = world.createObject("Pause").addComponent<PauseButton>();
    untilLoaded();
    ASSERT_TRUE(mediation->InterstitialLoaded());
    pause.press();
    EXPECT_TRUE(logs.contains("Engine : Interstitial is ready and about to show"));
    EXPECT_EQ(count("InterstitialAd.show"), 1u);
    EXPECT_EQ(world.time().timeScale, 0);
    seconds(5.25f);  // the ad shows and closes itself; the game stays paused
    EXPECT_TRUE(logs.contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(world.time().timeScale, 0);
    seconds(30);
    EXPECT_EQ(count("BannerView.create"), 0u);  // 7 s of game time had passed
    world.setTimeScale(1);
    seconds(2.75f);
    EXPECT_EQ(count("BannerView.create"), 0u);
    seconds(0.25f);
    EXPECT_EQ(count("BannerView.create"), 1u);
}

TEST_F(AdsManagerTest, RewardedReadinessHasTheEditorShortcutButShowingDoesNot) {
    activateAdsObject();
    seconds(0.25f);
    EXPECT_FALSE(facade->HasRewardedVideo());
    device::setEditor(true);
    EXPECT_TRUE(facade->HasRewardedVideo());
    EXPECT_FALSE(facade->HasAdmobRewardedVideo());
    facade->ShowRewardedVideo();
    device::setEditor(false);
    EXPECT_EQ(count("RewardedAd.show"), 0u);
    EXPECT_FALSE(logs.contains("Rewarded ad is not ready yet"));
    facade->ShowAdmobRewardedVideo();  // no readiness test here
    EXPECT_TRUE(logs.contains("Rewarded ad is not ready yet"));

    untilLoaded();
    EXPECT_TRUE(facade->HasRewardedVideo());
    facade->ShowRewardedVideo();
    EXPECT_EQ(count("RewardedAd.show"), 1u);
}

TEST_F(AdsManagerTest, AFacadeWithoutItsMediationComponentSkipsEveryCall) {
    SceneObject& o = world.createObject("Ads");
    auto& lone = o.addComponent<AdsManager>();
    lone.ShowInterstitial();
    lone.ShowRewardedVideo();
    lone.ShowAdmobRewardedVideo();
    EXPECT_FALSE(lone.HasRewardedVideo());
    seconds(11);
    EXPECT_TRUE(network().calls().names().empty());
}

TEST_F(AdsManagerTest, AScreenWithLevelScreenAdsShowsAnInterstitialWhenCreated) {
    SceneObject& early = world.createObject("ScreenBeforeAds");
    early.addComponent<LevelScreenAds>();  // no facade yet: nothing
    early.addComponent<AdunionEntry>();
    activateAdsObject();
    untilLoaded();
    SceneObject& screen = world.createObject("LevelScreen");
    screen.setActive(false);
    screen.addComponent<LevelScreenAds>();
    EXPECT_EQ(count("InterstitialAd.show"), 0u);
    screen.setActive(true);
    EXPECT_EQ(count("InterstitialAd.show"), 1u);
}

}  // namespace
}  // namespace lapline::test
