#include <gtest/gtest.h>

#include "ads/AdsObjectFixture.h"
#include "engine/prefs/SettingsStore.h"
#include "frontend/BootStrapScript.h"
#include "services/ads/MobileAds.h"

namespace lapline::test {
namespace {

using Strings = std::vector<std::string>;
using MediationScriptTest = AdsObjectFixture;

TEST_F(MediationScriptTest, ConsentIsForwardedOnceWhenThePopupWasAccepted) {
    struct Case {
        int stored, after;
        bool forwarded;
    };
    for (const Case c : {Case{1, 2, true}, Case{0, 0, false}, Case{2, 2, false}}) {
        ads::resetAdNetwork(ads::test::exactSettings());
        prefs::setInt("ConsentPopUp", c.stored);
        World w;
        SceneObject& o = w.createObject("AdsManager");
        o.addComponent<MediationScript>();
        EXPECT_EQ(prefs::getInt("ConsentPopUp", 0), c.after) << c.stored;
        const auto& adapters = network().adapters();
        if (c.forwarded) {
            EXPECT_EQ(network().calls().names(),
                      (Strings{"VendorAds.setGdprConsent", "AppLovin.setHasUserConsent",
                               "IronSource.setConsent"}));
            EXPECT_EQ(adapters.vendorGdprConsent, true);
            EXPECT_EQ(adapters.appLovinHasUserConsent, true);
            EXPECT_EQ(adapters.ironSourceConsent, true);
        } else {
            EXPECT_TRUE(network().calls().names().empty()) << c.stored;
        }
    }
}

TEST_F(MediationScriptTest, SetUpReadsTheStoredIdentifiersAndRequestsNothing) {
    prefs::setString("IosBanner", "ios-banner");
    activateAdsObject();
    mediation->android_Banner = "set in the scene";
    seconds(0.25f);
    EXPECT_EQ(mediation->android_Banner, ads::test::kBannerId);
    EXPECT_EQ(mediation->ios_Banner, "ios-banner");
    EXPECT_EQ(mediation->andriod_Rewarded, ads::test::kRewardedId);
    EXPECT_EQ(mediation->ios_Rewarded, "");
    EXPECT_EQ(network().calls().names(),
              (Strings{"MobileAds.initialize", "MobileAds.setiOSAppPauseOnBackground",
                       "AppLovin.initialize"}));
    EXPECT_TRUE(network().iOSAppPauseOnBackground);
    EXPECT_FALSE(mediation->isAdmobInitialize);
    seconds(0.25f);
    EXPECT_FALSE(mediation->isAdmobInitialize);
    seconds(0.25f);  // 0.5 s after the call
    EXPECT_TRUE(mediation->isAdmobInitialize);
}

TEST_F(MediationScriptTest,
       TheFirstCheckComes5SecondsAfterInitialisationAndStandsStillWhilePaused) {
    activateAdsObject();
    seconds(0.75f);  // initialised in the third frame
    ASSERT_TRUE(mediation->isAdmobInitialize);
    seconds(4.75f);
    EXPECT_EQ(count("RewardedAd.create"), 0u);
    seconds(0.25f);  // 5 s of game time: the countdown is below 0 only now
    EXPECT_EQ(count("RewardedAd.create"), 1u);
    EXPECT_EQ(count("InterstitialAd.create"), 1u);

    world.setTimeScale(0);
    seconds(60);
    EXPECT_EQ(count("RewardedAd.create"), 1u);
    world.setTimeScale(1);
    seconds(5.25f);  // both loaded by now: the check finds nothing to do
    EXPECT_EQ(count("RewardedAd.create"), 1u);
    EXPECT_EQ(count("RewardedAd.isLoaded"), 1u);  // the first check found no ad to ask
    EXPECT_EQ(count("InterstitialAd.isLoaded"), 1u);
}

TEST_F(MediationScriptTest, NoCheckRunsWhileThePackageHasNotInitialised) {
    ads::AdsSettings s = ads::test::exactSettings();
    s.initializationCompletes = false;
    ads::resetAdNetwork(s);
    activateAdsObject();
    seconds(30);
    EXPECT_EQ(count("RewardedAd.create") + count("InterstitialAd.create"), 0u);
    EXPECT_EQ(count("BannerView.create"), 1u);  // the facade's request still comes
}

TEST_F(MediationScriptTest, ALoadStillRunningAtACheckIsReplacedByAFreshAd) {
    ads::AdsSettings s = ads::test::exactSettings();
    s.rewarded.minLoadLatency = s.rewarded.maxLoadLatency = 8;
    ads::resetAdNetwork(s);
    activateAdsObject();
    seconds(5.75f);
    const auto first = mediation->rewardedAd;
    ASSERT_TRUE(first);
    seconds(5.25f);
    EXPECT_NE(mediation->rewardedAd, first);
    EXPECT_EQ(count("RewardedAd.create"), 2u);
    EXPECT_EQ(count("RewardedAd.loadAd"), 2u);
    // The interstitial loaded in time and is kept; a replaced one would be destroyed first.
    EXPECT_EQ(count("InterstitialAd.create"), 1u);
    EXPECT_EQ(count("InterstitialAd.destroy"), 0u);
}

TEST_F(MediationScriptTest, TheRequestIsBuiltInItsOrderWithTheTestDevicesFromSettings) {
    activateAdsObject();
    seconds(0.25f);
    const auto steps = mediation->CreateAdRequest().steps();
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].dump(), R"({"addTestDevice":"SIMULATOR"})");
    EXPECT_EQ(steps[1].dump(), R"({"addTestDevice":"3F2A9C41B7D05E86A1C4F09B2E7D6A53"})");
    EXPECT_EQ(steps[2].dump(), R"({"addTestDevice":"9B0E4D7C21A8F35E6C9D02B4A7E1F850"})");
    EXPECT_EQ(steps[3].dump(), R"({"addKeyword":"game"})");
    EXPECT_EQ(steps[4].dump(), R"({"setGender":"Male"})");
    EXPECT_EQ(steps[5].dump(), R"({"setBirthday":"1985-01-01T00:00:00"})");
    EXPECT_EQ(steps[6].dump(), R"({"tagForChildDirectedTreatment":false})");
    EXPECT_EQ(steps[7].dump(), R"({"addExtra":["color_bg","9B30FF"]})");
    EXPECT_EQ(steps[8].dump(), R"({"build":null})");
}

TEST_F(MediationScriptTest, TheRewardManagerHearsTrueOnlyWhenTheRewardCameBeforeTheClose) {
    activateAdsObject();
    untilLoaded();
    watchVideo();
    seconds(12.25f);  // watched to the end: closes itself
    EXPECT_EQ(coins(), 500);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(mediation->earnedReward);
    EXPECT_EQ(AdRewardManager::RM->rewardType, AdRewardManager::RewardType::None);
    EXPECT_TRUE(logs.contains("HandleRewardedAdRewarded event received for 10 coins"));

    seconds(6);  // the next check loaded a fresh video
    watchVideo();
    seconds(2);
    ASSERT_TRUE(network().clickClose());
    seconds(0.25f);
    EXPECT_EQ(coins(), 500);  // closed early: nothing paid, the panel closed all the same
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(mediation->earnedReward);

    seconds(6);  // a video whose close comes with nothing pending pays nothing either
    mediation->ShowRewardedAd();
    seconds(12.25f);
    EXPECT_EQ(coins(), 500);
}

// Earned, then the game goes before the video's close: the coins were kept pending in the
// store when the reward was earned, and are paid at the quit, or at the next launch after a kill.
class EarnedThenGone : public MediationScriptTest {
protected:
    void SetUp() override {
        MediationScriptTest::SetUp();
        activateAdsObject();
        untilLoaded();
        watchVideo();
        while (!mediation->earnedReward)
            seconds(0.25f);
        EXPECT_TRUE(panelOpen()) << "the video is still up";
        EXPECT_EQ(coins(), 0);
    }
    void expectPaid() {
        SettingsStore::resetShared();  // what is saved
        EXPECT_EQ(coins(), 500);
        EXPECT_EQ(prefs::getInt("pendingReward", -1), 0);
    }
};

TEST_F(EarnedThenGone, QuitBeforeTheClosePays) {
    world.quit();
    expectPaid();
}

TEST_F(EarnedThenGone, KilledBeforeTheCloseIsPaidAtTheNextLaunch) {
    SettingsStore::resetShared();  // a kill leaves the last save
    {
        World next;
        next.createObject("BootStrapScript").addComponent<BootStrapScript>();
    }
    EXPECT_TRUE(logs.contains("Paid 500 coins of a rewarded video not paid before"));
    expectPaid();
}

TEST_F(MediationScriptTest, FreeModeShowsTheVideoWhenLoadedElseTheInterstitial) {
    activateAdsObject();
    untilLoaded();
    mediation->ShowFreeModeAd();
    seconds(0.25f);
    ASSERT_NE(network().fullScreenAd(), nullptr);
    EXPECT_EQ(network().fullScreenAd()->format(), ads::AdFormat::Rewarded);
    seconds(12);

    mediation->rewardedAd.reset();
    mediation->ShowFreeModeAd();
    seconds(0.25f);
    ASSERT_NE(network().fullScreenAd(), nullptr);
    EXPECT_EQ(network().fullScreenAd()->format(), ads::AdFormat::Interstitial);
    seconds(5);

    logs.clear();
    mediation->ShowFreeModeAd();  // nothing loaded: the interstitial's lines
    EXPECT_EQ(infoLines(), (Strings{"Engine : checking Interstitial is ready or not",
                                    "Engine : Interstitial is not ready yet"}));
}

TEST_F(MediationScriptTest, ShowingLogsItsLinesAndNeverRequestsAReplacement) {
    activateAdsObject();
    seconds(0.25f);
    mediation->ShowInterstitial();
    mediation->ShowRewardedAd();
    EXPECT_EQ(infoLines(), Strings{"Rewarded ad is not ready yet"});  // no interstitial yet
    untilLoaded();
    logs.clear();
    const size_t created = count("InterstitialAd.create");
    mediation->ShowInterstitial();
    EXPECT_EQ(infoLines(), (Strings{"Engine : checking Interstitial is ready or not",
                                    "Engine : Interstitial is ready and about to show"}));
    EXPECT_EQ(count("InterstitialAd.create"), created);
    EXPECT_FALSE(mediation->InterstitialLoaded());
}

TEST_F(MediationScriptTest, ABannerCountsAsLoadedOnceItExistsEvenIfItFailed) {
    ads::AdsSettings s = ads::test::exactSettings();
    s.banner.fillRate = 0;
    ads::resetAdNetwork(s);
    activateAdsObject();
    seconds(0.25f);
    EXPECT_FALSE(mediation->IsBannerLoaded());
    mediation->RequestBanner();
    EXPECT_TRUE(mediation->IsBannerLoaded());
    seconds(1.25f);
    EXPECT_TRUE(logs.contains("HandleFailedToReceiveAd event received with message: " +
                              s.banner.noFillMessage));
    EXPECT_TRUE(mediation->IsBannerLoaded());
    const auto first = mediation->bannerView;
    mediation->RequestBanner();
    EXPECT_EQ(first->status(), ads::AdStatus::Destroyed);
    EXPECT_EQ(network().calls().calls("BannerView.create").back().arguments["size"].dump(),
              R"({"width":1920,"height":90})");
}

TEST_F(MediationScriptTest, EmptyIdentifiersDisableBannerAndVideoButNotTheInterstitial) {
    prefs::setString("AndriodBanner", "");
    prefs::setString("AndriodInterstitial", "");
    prefs::setString("AndroidRewarded", "");
    activateAdsObject();
    seconds(0.25f);
    mediation->RequestBanner();
    EXPECT_FALSE(mediation->IsBannerLoaded());
    seconds(17);  // three checks and their failures
    EXPECT_EQ(count("BannerView.create") + count("RewardedAd.create"), 0u);
    EXPECT_EQ(count("InterstitialAd.create"), 3u);
    EXPECT_EQ(logs.count("HandleInterstitialFailedToLoad event received with message: " +
                         network().settings().unknownAdUnitMessage),
              3u);
    EXPECT_EQ(logs.count("Insterstitial Loaded : InterstitialAd #1 ()"), 1u);
}

}  // namespace
}  // namespace lapline::test
