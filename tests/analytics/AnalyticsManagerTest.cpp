#include <string>
#include <thread>
#include <vector>

#include "AnalyticsFixture.h"

namespace analytics_test {
namespace {

using Strings = std::vector<std::string>;
using lapline::LogLevel;
using lapline::services::DependencyStatus;

TEST_F(AnalyticsTest, ServicesStartInTheirOrder) {
    TestManager& manager = addManager();
    EXPECT_EQ(allCalls(), (Strings{"Facebook.init", "GameAnalytics.initialize",
                                   "GameAnalytics.setErrorReportAllowance",
                                   "Firebase.checkAndFixDependenciesAsync"}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "FB INIT: False"));
    EXPECT_TRUE(manager.m_IsGameAnalyticsInitialized);
    EXPECT_EQ(lapline::services::gameAnalytics().errorReportAllowance(), 100);
    EXPECT_FALSE(manager.m_IsAppsFlyerInitialized);

    lapline::services::analyticsLog().clear();
    settle();
    // First frame: AppsFlyer; then, at the posted-work step, Facebook and Firebase.
    EXPECT_EQ(allCalls(),
              (Strings{"AppsFlyer.setIsDebug", "AppsFlyer.initSDK", "AppsFlyer.startSDK",
                       "Facebook.activateApp", "Firebase.setAnalyticsCollectionEnabled",
                       "Crashlytics.setUserId"}));
    EXPECT_EQ(callsOf("Crashlytics"), Strings{R"(setUserId {"id":"device-udid-1"})"});
    EXPECT_EQ(callsOf("AppsFlyer")[1],
              R"(initSDK {"devKey":"set","appId":"empty","receiver":true})");
    EXPECT_TRUE(manager.m_IsFirebaseInitialized);
    EXPECT_TRUE(manager.m_IsFacebookAnalyticsInitialized);
    EXPECT_TRUE(manager.m_IsAppsFlyerInitialized);
    EXPECT_EQ(manager.ApsFlyerDevKey, "test-dev-key");
    for (const char* line :
         {"Firebase-Init: Available", "Firebase-OnFirebaseInitialized() Setting Crashlytics",
          "Firebase-OnFirebaseInitialized() Invoking OnFirebaseInitializedEvent"}) {
        EXPECT_TRUE(log.contains(LogLevel::Info, line)) << line;
    }
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("test-dev-key"), std::string::npos) << line.text;
}

TEST_F(AnalyticsTest, OnIPhoneTheAppsFlyerClientGetsTheStoreIdAsAppId) {
    lapline::device::setPlatform("IPhonePlayer");
    addManager().AppStoreId = "id123";
    settle();
    lapline::device::setPlatform("Android");
    EXPECT_EQ(callsOf("AppsFlyer")[1], R"(initSDK {"devKey":"set","appId":"set","receiver":true})");
}

TEST_F(AnalyticsTest, TheUdidPropertyFollowsFirebaseReadinessByTwoSeconds) {
    addManager();
    settle();  // Firebase is ready in this frame
    lapline::services::analyticsLog().clear();
    runFor(1.9f);
    EXPECT_TRUE(callsOf("Firebase").empty());
    runFor(0.2f);
    EXPECT_EQ(callsOf("Firebase"),
              Strings{R"(setUserProperty {"name":"UDID","value":"device-udid-1"})"});
    EXPECT_EQ(callsOf("Facebook").back(),
              R"(updateUserProperties {"properties":{"UDID":"device-udid-1"}})");
    runFor(5);
    EXPECT_EQ(callsOf("Firebase").size(), 1u);
}

TEST_F(AnalyticsTest, WhenFirebaseFailsTheUdidPropertyIsNeverSet) {
    lapline::services::firebase().setDependencyStatus(DependencyStatus::UnavailableMissing);
    TestManager& manager = addManager();
    settle();
    EXPECT_TRUE(log.contains(
        LogLevel::Error,
        "Firebase-Init: Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(manager.m_IsFirebaseInitialized);
    runFor(5);
    for (const auto& call : lapline::services::analyticsLog().calls())
        EXPECT_NE(call.call, "updateUserProperties");
    manager.LogEvent("LevelComplete", "3", "None", 0, {});
    EXPECT_EQ(callsOf("Firebase"), Strings{"checkAndFixDependenciesAsync {}"});
}

TEST_F(AnalyticsTest, WithoutFirebaseTheUdidComesTwoSecondsAfterTheFirstFrameOnFacebookOnly) {
    addManager(eAnalyticsServices::ALL & ~eAnalyticsServices::Firebase);
    world.runFrame(kFrame);
    runFor(1.9f);
    EXPECT_TRUE(callsOf("Firebase").empty());
    EXPECT_EQ(callsOf("Facebook").size(), 2u);  // init, activateApp
    runFor(0.2f);
    EXPECT_TRUE(callsOf("Firebase").empty());
    EXPECT_EQ(callsOf("Facebook").back(),
              R"(updateUserProperties {"properties":{"UDID":"device-udid-1"}})");
}

TEST_F(AnalyticsTest, NoServiceFlagIsWrittenOffTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    TestManager& manager = addManager();
    std::thread::id handlerThread;
    bool flagSeenByHandler = false;
    // The event is process-wide: the probe leaves with the test.
    struct Probe {
        lapline::Listener<> listener;
        Probe(lapline::Listener<> l) : listener(std::move(l)) {
            TovarnSDKSlim::AnalyticsManagerBase::OnFirebaseInitializedEvent.addListener(listener);
        }
        ~Probe() {
            TovarnSDKSlim::AnalyticsManagerBase::OnFirebaseInitializedEvent.removeListener(
                listener);
        }
    } probe(lapline::Listener<>([&] {
        handlerThread = std::this_thread::get_id();
        flagSeenByHandler = manager.m_IsFirebaseInitialized;
    }));

    // The check has completed on its worker; nothing has been acted on yet.
    lapline::services::firebase().waitForDependencyCheck();
    EXPECT_FALSE(manager.m_IsFirebaseInitialized);
    EXPECT_FALSE(log.contains("Firebase-Init: Available"));
    EXPECT_EQ(callsOf("Firebase"), Strings{"checkAndFixDependenciesAsync {}"});

    world.runFrame(kFrame);
    EXPECT_TRUE(manager.m_IsFirebaseInitialized);
    EXPECT_TRUE(flagSeenByHandler);
    EXPECT_EQ(handlerThread, mainThread);
    for (const auto& call : lapline::services::analyticsLog().calls())
        EXPECT_EQ(call.thread, mainThread) << call.service << "." << call.call;
}

TEST_F(AnalyticsTest, AFailedCheckIsAlsoActedOnOnlyOnTheMainThread) {
    lapline::services::firebase().setDependencyStatus(DependencyStatus::UnavailableOther);
    TestManager& manager = addManager();
    lapline::services::firebase().waitForDependencyCheck();
    // Set by hand, to see when it is cleared.
    manager.m_IsFirebaseInitialized = true;
    EXPECT_FALSE(log.contains(
        LogLevel::Error,
        "Firebase-Init: Could not resolve all Firebase dependencies: UnavailableOther"));
    world.runFrame(kFrame);
    EXPECT_FALSE(manager.m_IsFirebaseInitialized);
    EXPECT_TRUE(log.contains(
        LogLevel::Error,
        "Firebase-Init: Could not resolve all Firebase dependencies: UnavailableOther"));
}

TEST_F(AnalyticsTest, ACheckCompletingAfterTheManagerIsGoneIsDropped) {
    TestManager& manager = addManager();
    world.destroyImmediate(manager.sceneObject());  // waits for the worker
    lapline::services::analyticsLog().clear();
    world.runFrame(kFrame);
    EXPECT_TRUE(callsOf("Firebase").empty());
    EXPECT_FALSE(log.contains("Firebase-Init: Available"));
}

TEST_F(AnalyticsTest, ALaterManagerFindsFacebookInitialisedAndStillSendsToIt) {
    TestManager& first = addManager();
    settle();
    world.destroyImmediate(first.sceneObject());
    log.clear();
    lapline::services::analyticsLog().clear();

    TestManager& second = addManager();
    EXPECT_TRUE(callsOf("Facebook").empty());  // no second initialisation
    EXPECT_TRUE(second.m_IsFacebookAnalyticsInitialized);
    settle();
    second.LogEvent("LevelComplete", "4", "None", 0, {});
    EXPECT_EQ(callsOf("Facebook").back(),
              R"(logAppEvent {"logEvent":"LevelComplete","valueToSum":null,)"
              R"("parameters":{"LevelComplete":"4"}})");
}

TEST_F(AnalyticsTest, FacebookInitOnAnInitialisedClientOnlyActivatesTheApp) {
    TestManager& manager = liveManager();
    int completions = 0;
    manager.FacebookInit([&] { ++completions; });
    world.runFrame(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Info, "FB INIT: True"));
    EXPECT_EQ(callsOf("Facebook"), Strings{"activateApp {}"});
    EXPECT_EQ(completions, 0);
}

TEST_F(AnalyticsTest, ConversionCallbacksGoToTheClientsLogFunction) {
    TestManager& manager = liveManager();
    auto* receiver = lapline::services::appsFlyer().receiver();
    ASSERT_EQ(receiver, &manager);
    receiver->onConversionDataSuccess("organic");
    receiver->onConversionDataFail("e1");
    receiver->onAppOpenAttribution("link");
    receiver->onAppOpenAttributionFailure("e2");
    EXPECT_EQ(callsOf("AppsFlyer"),
              (Strings{R"(AFLog {"methodName":"didReceiveConversionData","text":"organic"})",
                       R"(AFLog {"methodName":"didReceiveConversionDataWithError","text":"e1"})",
                       R"(AFLog {"methodName":"onAppOpenAttribution","text":"link"})",
                       R"(AFLog {"methodName":"onAppOpenAttributionFailure","text":"e2"})"}));
    world.destroyImmediate(manager.sceneObject());
    EXPECT_EQ(lapline::services::appsFlyer().receiver(), nullptr);
}

TEST_F(AnalyticsTest, FacebookAppIdsGiveAtMostTheFirstTwo) {
    TestManager& manager = liveManager();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"111", "222", "333"}, "111 222"}, {{"111"}, "111"}, {{}, ""}};
    for (const auto& [ids, expected] : cases) {
        lapline::services::facebook().setAppIds(ids);
        EXPECT_EQ(manager.GetFacebookAppIds(), expected);
    }
}

TEST_F(AnalyticsTest, TheManagerRunsBeforeOtherComponentsAndHasOneInstance) {
    EXPECT_EQ(int(TovarnSDKSlim::AnalyticsManager::executionOrder), -200);
    TestManager& manager = addManager();
    EXPECT_EQ(manager.orderInFrame(), -200);
    EXPECT_EQ(TovarnSDKSlim::AnalyticsManager::Instance(), &manager);
    manager.InitAppMetricaParamsDic();
    EXPECT_EQ(manager.m_AppMetricaParams,
              (lapline::services::ParameterMap{{"level", std::int32_t{0}}}));
}

}  // namespace
}  // namespace analytics_test
