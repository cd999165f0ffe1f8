#include <string>
#include <vector>

#include "AnalyticsFixture.h"

namespace analytics_test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(AnalyticsTest, ABannerShownReachesTheServicesThroughLogEvent) {
    TestManager& manager = liveManager();
    manager.LogBannerShownSuccess("Menu");
    EXPECT_EQ(
        callsOf("Firebase"),
        Strings{R"(logEvent {"name":"ad_show","parameters":[{"name":"Type","value":"banner"},)"
                R"({"name":"Placement","value":"Menu"},{"name":"Success","value":"true"}]})"});
    EXPECT_EQ(callsOf("Facebook"),
              Strings{R"(logAppEvent {"logEvent":"ad_show","valueToSum":null,"parameters":)"
                      R"({"banner":"true","Type":"banner","Placement":"Menu","Success":"true"}})"});
    // No extra design event for a banner.
    EXPECT_EQ(callsOf("GameAnalytics"),
              Strings{R"(newDesignEvent {"eventId":"ad_show:banner:true","value":0.0})"});
    EXPECT_TRUE(callsOf("AppsFlyer").empty());  // SendAdsEventsAppsFlyer is false
}

TEST_F(AnalyticsTest, EachAdKindSendsItsAppsFlyerEventsWhenAskedTo) {
    TestManager& manager = liveManager();
    manager.SendAdsEventsAppsFlyer = true;
    manager.LogBannerShownSuccess("P");
    manager.LogInterstitialShownSuccess("P");
    manager.LogRewardVideoShownSuccess("P");
    EXPECT_EQ(callsOf("AppsFlyer"),
              (Strings{R"(sendEvent {"eventName":"ad_banner","eventValues":)"
                       R"({"Network":"ironSource","Placement":"P"}})",
                       R"(sendEvent {"eventName":"ad_show","eventValues":{"Network":"ironSource",)"
                       R"("Type":"banner","Placement":"P","Success":"true"}})",
                       R"(sendEvent {"eventName":"ad_intersititial","eventValues":)"
                       R"({"Network":"ironSource","Placement":"P"}})",
                       R"(sendEvent {"eventName":"ad_show","eventValues":{"Network":"ironSource",)"
                       R"("Placement":"P","Success":"true"}})",
                       R"(sendEvent {"eventName":"ad_reward","eventValues":)"
                       R"({"Network":"ironSource","Placement":"P"}})",
                       R"(sendEvent {"eventName":"ad_show","eventValues":{"Network":"ironSource",)"
                       R"("Type":"reward","Placement":"P","Success":"true"}})"}));
}

TEST_F(AnalyticsTest, ARewardedVideoCarriesTheBoolTextAndItsOwnDesignEvent) {
    TestManager& manager = liveManager();
    manager.LogRewardVideoShownSuccess("FreeCoins");
    EXPECT_TRUE(log.contains("Analytics.LogEvent: ad_show rewardVideo True 0 FirebaseParams: 3"));
    EXPECT_EQ(
        callsOf("Facebook"),
        Strings{
            R"(logAppEvent {"logEvent":"ad_show","valueToSum":null,"parameters":)"
            R"({"rewardVideo":"True","Type":"reward","Placement":"FreeCoins","Success":"True"}})"});
    EXPECT_EQ(callsOf("GameAnalytics"),
              (Strings{R"(newDesignEvent {"eventId":"ad_show:rewardVideo:True","value":0.0})",
                       R"(newDesignEvent {"eventId":"ad_show:rewardVideo:FreeCoins"})"}));
}

TEST_F(AnalyticsTest, TheExtraDesignEventIgnoresTheGameAnalyticsFlag) {
    TestManager& manager =
        liveManager(eAnalyticsServices::ALL & ~eAnalyticsServices::GameAnalytics);
    manager.LogInterstitialShownSuccess("");
    EXPECT_EQ(callsOf("GameAnalytics"),
              Strings{R"(newDesignEvent {"eventId":"ad_show:interstitial:"})"});
    EXPECT_EQ(
        callsOf("Firebase"),
        Strings{
            R"(logEvent {"name":"ad_show","parameters":[{"name":"Type","value":"interstitial"},)"
            R"({"name":"Placement","value":""},{"name":"Success","value":"true"}]})"});
}

TEST_F(AnalyticsTest, AdEventsSendNothingToAnAppsFlyerClientNotYetStarted) {
    TestManager& manager = addManager();  // AppsFlyer starts before the first frame
    manager.SendAdsEventsAppsFlyer = true;
    manager.LogInterstitialShownSuccess("Level");
    EXPECT_TRUE(callsOf("AppsFlyer").empty());
}

TEST_F(AnalyticsTest, RatingAndLinkEvents) {
    TestManager& manager = liveManager();
    manager.LogRateUsEvent("Rated", 4);
    manager.LogRateUsEvent("Later");
    manager.LogOpenUrlEvent();
    EXPECT_EQ(
        callsOf("Facebook"),
        (Strings{
            R"(logAppEvent {"logEvent":"RateUs","valueToSum":null,"parameters":{"RateUs":"Rated"}})",
            R"(logAppEvent {"logEvent":"RateUs","valueToSum":null,"parameters":{"RateUs":"Later"}})",
            R"(logAppEvent {"logEvent":"OpenUrlAppPage","valueToSum":null,)"
            R"("parameters":{"OpenUrlAppPage":"None"}})"}));
    ASSERT_EQ(manager.appMetricaEvents.size(), 2u);
    EXPECT_EQ(manager.appMetricaEvents[0].first, "rate_us");
    EXPECT_EQ(manager.appMetricaEvents[0].second,
              (TestManager::AppMetricaPairs{{"rate_result", std::int32_t{4}}}));
    EXPECT_EQ(manager.appMetricaEvents[1].second,
              (TestManager::AppMetricaPairs{{"rate_result", std::string("Later")}}));
}

TEST_F(AnalyticsTest, PauseAndResumeSendScreensAndEventsAndReactivateFacebook) {
    liveManager();
    world.setAppPaused(true);
    world.setAppPaused(false);
    EXPECT_EQ(
        callsOf("Firebase"),
        (Strings{
            R"(setCurrentScreen {"screenName":"OnApplicationPause_True","screenClass":"Custom"})",
            R"(logEvent {"name":"OnApplicationPause","parameters":[{"name":"True","value":"None"}]})",
            R"(setCurrentScreen {"screenName":"OnApplicationPause_False","screenClass":"Custom"})",
            R"(logEvent {"name":"OnApplicationPause","parameters":[{"name":"False","value":"None"}]})"}));
    EXPECT_EQ(callsOf("Facebook"),
              (Strings{R"(logAppEvent {"logEvent":"OnApplicationPause","valueToSum":null,)"
                       R"("parameters":{"OnApplicationPause":"True"}})",
                       R"(logAppEvent {"logEvent":"OnApplicationPause","valueToSum":null,)"
                       R"("parameters":{"OnApplicationPause":"False"}})",
                       "activateApp {}"}));
    EXPECT_EQ(
        callsOf("GameAnalytics"),
        (Strings{R"(newDesignEvent {"eventId":"OnApplicationPause:True:None","value":0.0})",
                 R"(newDesignEvent {"eventId":"OnApplicationPause:False:None","value":0.0})"}));
}

TEST_F(AnalyticsTest, AResumeBeforeFacebookIsInitialisedActivatesNothing) {
    addManager();
    lapline::services::analyticsLog().clear();
    world.setAppPaused(true);
    world.setAppPaused(false);
    EXPECT_TRUE(callsOf("Facebook").empty());
    EXPECT_EQ(log.count("Analytics.LogEvent: OnApplicationPause True None 0 FirebaseParams: 0"),
              1u);
    EXPECT_EQ(log.count("Analytics.LogEvent: OnApplicationPause False None 0 FirebaseParams: 0"),
              1u);
}

}  // namespace
}  // namespace analytics_test
