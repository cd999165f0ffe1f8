#include <optional>
#include <string>
#include <vector>

#include "AnalyticsFixture.h"

namespace analytics_test {
namespace {

using Strings = std::vector<std::string>;
using TovarnSDKSlim::AnalyticsManager;

TEST_F(AnalyticsTest, OneLevelCompleteReachesEachServiceInItsForm) {
    liveManager();
    AnalyticsManager::Instance()->LogEvent("LevelComplete", "3", "None", 0, {});

    EXPECT_TRUE(log.contains(lapline::LogLevel::Info,
                             "Analytics.LogEvent: LevelComplete 3 None 0 FirebaseParams: 0"));
    EXPECT_EQ(
        callsOf("Firebase"),
        Strings{R"(logEvent {"name":"LevelComplete","parameters":[{"name":"3","value":"None"}]})"});
    EXPECT_EQ(callsOf("Facebook"),
              Strings{R"(logAppEvent {"logEvent":"LevelComplete","valueToSum":null,)"
                      R"("parameters":{"LevelComplete":"3"}})"});
    EXPECT_EQ(callsOf("GameAnalytics"),
              Strings{R"(newDesignEvent {"eventId":"LevelComplete:3:None","value":0.0})"});
    EXPECT_TRUE(callsOf("AppsFlyer").empty());
}

// A call that would make the manager (a race entered without the start scene) makes none
// until consent is on record; one already started is still reached.
TEST_F(AnalyticsTest, WithoutConsentNoCallMakesAManager) {
    lapline::prefs::setInt("ConsentPopUp", 0);
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
    EXPECT_TRUE(AnalyticsManager::IsInstanceNull());
    EXPECT_TRUE(lapline::services::analyticsLog().calls().empty());
    lapline::prefs::setInt("ConsentPopUp", 2);
    AnalyticsManager* made = AnalyticsManager::Instance();
    ASSERT_NE(made, nullptr);
    lapline::prefs::setInt("ConsentPopUp", 0);
    EXPECT_EQ(AnalyticsManager::Instance(), made);
}

TEST_F(AnalyticsTest, AnEventBeforeTheServicesAreReadyReachesOnlyThoseAlreadyLive) {
    // No manager in the scene: the first call creates one.
    AnalyticsManager::Instance()->LogEvent("LevelComplete", "2", "None", 0, {});
    // GameAnalytics starts at once; Firebase and Facebook complete later and get nothing.
    EXPECT_EQ(callsOf("GameAnalytics").back(),
              R"(newDesignEvent {"eventId":"LevelComplete:2:None","value":0.0})");
    settle();
    for (const auto& call : lapline::services::analyticsLog().calls())
        EXPECT_NE(call.call, "logEvent") << call.service;
    for (const auto& call : callsOf("Facebook"))
        EXPECT_EQ(call.find("logAppEvent"), std::string::npos);
}

TEST_F(AnalyticsTest, ALabelOtherThanNoneGivesFacebookTheActionLabelEntry) {
    TestManager& manager = liveManager();
    manager.LogEvent("Native", "Icon", "Show", 7, {});
    EXPECT_EQ(callsOf("Facebook"), Strings{R"(logAppEvent {"logEvent":"Native","valueToSum":null,)"
                                           R"("parameters":{"Icon":"Show"}})"});
    EXPECT_EQ(
        callsOf("Firebase"),
        Strings{R"(logEvent {"name":"Native","parameters":[{"name":"Icon","value":"Show"}]})"});
    EXPECT_EQ(callsOf("GameAnalytics"),
              Strings{R"(newDesignEvent {"eventId":"Native:Icon:Show","value":7.0})"});
}

TEST_F(AnalyticsTest, ParametersAreConvertedPerServiceAndFacebookKeepsTheFirstEntryOfAKey) {
    TestManager& manager = liveManager();
    TovarnSDKSlim::kv empty;
    empty.key = "nothing";
    manager.LogEvent("Shop", "Buy", "Car", 0,
                     {manager.kv("Buy", "clash"),  // the key of the action/label entry
                      manager.kv("price", 1500), manager.kv("ratio", 0.5f), empty,
                      manager.kv("price", 99), manager.kv("owned", true)});

    EXPECT_TRUE(log.contains("Analytics.LogEvent: Shop Buy Car 0 FirebaseParams: 6"));
    EXPECT_EQ(callsOf("Firebase"),
              Strings{R"(logEvent {"name":"Shop","parameters":[)"
                      R"({"name":"Buy","value":"clash"},{"name":"price","value":1500},)"
                      R"({"name":"ratio","value":0.5},{"name":"price","value":99},)"
                      R"({"name":"owned","value":"True"}]})"});
    EXPECT_EQ(callsOf("Facebook"),
              Strings{R"(logAppEvent {"logEvent":"Shop","valueToSum":null,"parameters":)"
                      R"({"Buy":"Car","price":1500,"ratio":0.5,"owned":"True"}})"});
    EXPECT_EQ(callsOf("GameAnalytics"),
              Strings{R"(newDesignEvent {"eventId":"Shop:Buy:Car","value":0.0})"});
}

TEST_F(AnalyticsTest, TheAppLaunchCategoryStaysAwayFromGameAnalytics) {
    TestManager& manager = liveManager();
    manager.LogEvent("LogAppLaunchEvent", "UDID", "None", 0, {});
    EXPECT_EQ(callsOf("Firebase").size(), 1u);
    EXPECT_EQ(callsOf("Facebook").size(), 1u);
    EXPECT_TRUE(callsOf("GameAnalytics").empty());
}

TEST_F(AnalyticsTest, ServicesWhoseFlagIsClearReceiveNothing) {
    TestManager& manager = liveManager(eAnalyticsServices::ALL & ~eAnalyticsServices::Facebook &
                                       ~eAnalyticsServices::GameAnalytics);
    manager.LogEvent("LevelComplete", "3", "None", 0, {});
    EXPECT_EQ(callsOf("Firebase").size(), 1u);
    EXPECT_TRUE(callsOf("Facebook").empty());
    EXPECT_TRUE(callsOf("GameAnalytics").empty());
    EXPECT_FALSE(manager.IsFacebookAnalyticsEnabled());
    EXPECT_TRUE(manager.IsAdsEnabled());
}

TEST_F(AnalyticsTest, InsideTheEditorOnlyTheLogLineIsWritten) {
    TestManager& manager = liveManager();
    lapline::device::setEditor(true);
    manager.LogEvent("LevelComplete", "3", "None", 0, {});
    lapline::device::setEditor(false);
    EXPECT_TRUE(log.contains("Analytics.LogEvent: LevelComplete 3 None 0 FirebaseParams: 0"));
    EXPECT_TRUE(lapline::services::analyticsLog().calls().empty());
}

TEST_F(AnalyticsTest, DesignIdsLeaveOutAbsentPartsButKeepEmptyOnes) {
    TestManager& manager = liveManager();
    struct Case {
        std::optional<std::string> category, action, label;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"Cat", "Act", "Lab", "Cat:Act:Lab"}, {"Cat", "Act", std::nullopt, "Cat:Act"},
        {"Cat", "Act", "", "Cat:Act:"},       {"Cat", "", "", "Cat::"},
        {"Cat", std::nullopt, "Lab", "Cat"},  {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases)
        manager.LogGameAnalyticsEvent(c.category, c.action, c.label, 1.5f, {});
    const auto calls = lapline::services::analyticsLog().calls("GameAnalytics");
    ASSERT_EQ(calls.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(calls[i].arguments["eventId"], cases[i].id) << i;
        EXPECT_EQ(calls[i].arguments["value"], 1.5);
    }
}

TEST_F(AnalyticsTest, ScreensGoToFirebaseOnlyWhenItIsLive) {
    TestManager& manager = liveManager();
    manager.LogScreen("Garage");
    EXPECT_EQ(callsOf("Firebase"),
              Strings{R"(setCurrentScreen {"screenName":"Garage","screenClass":"Custom"})"});
    EXPECT_TRUE(log.contains("Analytics.LogEvent Screen: Garage"));

    manager.m_IsFirebaseInitialized = false;
    log.clear();
    manager.LogScreen("Menu");
    EXPECT_EQ(callsOf("Firebase").size(), 1u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnalyticsTest, FacebookKeepsTheFirstValueOfAPropertyAndFirebaseTakesEvery) {
    TestManager& manager = liveManager();
    manager.SetProperty("car", "red");
    manager.SetProperty("car", "blue");
    manager.SetProperty("mode", "tilt");
    EXPECT_EQ(callsOf("Firebase"), (Strings{R"(setUserProperty {"name":"car","value":"red"})",
                                            R"(setUserProperty {"name":"car","value":"blue"})",
                                            R"(setUserProperty {"name":"mode","value":"tilt"})"}));
    EXPECT_EQ(callsOf("Facebook"),
              (Strings{R"(setUserId {"userId":"device-udid-1"})",
                       R"(updateUserProperties {"properties":{"car":"red"}})",
                       R"(setUserId {"userId":"device-udid-1"})",
                       R"(updateUserProperties {"properties":{"car":"red","mode":"tilt"}})"}));
}

TEST_F(AnalyticsTest, CriticalEventsAndErrorReportsLookOnlyAtTheirOwnCondition) {
    // Firebase ready but its flag clear later: Critical still goes; GameAnalytics flag set
    // without initialisation: the report still goes.
    TestManager& manager = liveManager();
    manager.AnalyticsServices = eAnalyticsServices::GameAnalytics;
    manager.m_IsGameAnalyticsInitialized = false;

    manager.LogEventCritical("save", "failed", 9);
    manager.LogGAException("Load", "bad file", "at Load()");
    EXPECT_EQ(
        callsOf("Firebase"),
        Strings{R"(logEvent {"name":"Critical","parameters":[{"name":"save","value":"failed"}]})"});
    EXPECT_EQ(callsOf("GameAnalytics"),
              (Strings{R"(setErrorReportAllowance {"allowance":105})",
                       R"(submitException {"message":"Load Error: bad file",)"
                       R"x("stackTrace":"at Load()","dropped":false})x"}));

    manager.m_IsFirebaseInitialized = false;
    manager.AnalyticsServices = eAnalyticsServices::ALL & ~eAnalyticsServices::GameAnalytics;
    lapline::services::analyticsLog().clear();
    manager.LogEventCritical("save", "failed", 9);
    manager.LogGAException("Load", "bad file", "");
    EXPECT_TRUE(lapline::services::analyticsLog().calls().empty());
}

TEST_F(AnalyticsTest, AppsFlyerEventsNeedOnlyAStartedClient) {
    TestManager& manager = addManager(eAnalyticsServices::Firebase);
    manager.LogAppsFlyerEvent("af_purchase", {{"price", "5"}});  // before the first frame
    EXPECT_TRUE(callsOf("AppsFlyer").empty());
    settle();
    lapline::services::analyticsLog().clear();
    manager.LogAppsFlyerEvent("af_purchase", {{"price", "5"}});
    EXPECT_EQ(callsOf("AppsFlyer"),
              Strings{R"(sendEvent {"eventName":"af_purchase","eventValues":{"price":"5"}})"});
}

}  // namespace
}  // namespace analytics_test
