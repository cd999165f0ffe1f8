#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "services/analytics/AnalyticsClients.h"

namespace lapline::services {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ServiceClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsSettings settings;
        settings.facebookAppIds = {"111", "222"};
        resetAnalyticsClients(settings);
    }
    void TearDown() override { resetAnalyticsClients(AnalyticsSettings{}); }

    World world;
};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ServiceClientsTest, TheDependencyCheckCompletesOnAWorkerThreadWithTheChosenStatus) {
    firebase().setDependencyStatus(DependencyStatus::UnavailableMissing);
    std::thread::id completedOn;
    DependencyStatus status = DependencyStatus::Available;
    firebase().checkAndFixDependenciesAsync([&](DependencyStatus s) {
        completedOn = std::this_thread::get_id();
        status = s;
    });
    firebase().waitForDependencyCheck();

    EXPECT_NE(completedOn, std::thread::id());
    EXPECT_NE(completedOn, std::this_thread::get_id());
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(dependencyStatusName(status), "UnavailableMissing");
    EXPECT_EQ(parseDependencyStatus("available"), DependencyStatus::Available);
    EXPECT_EQ(parseDependencyStatus("ready"), std::nullopt);
}

class CallsInit : public Component {
public:
    int completions = 0;

protected:
    void onFrame() override {
        if (world().time().frameCount == 1)
            facebook().init([this] { ++completions; });
    }
};

TEST_F(ServiceClientsTest, FacebookInitialisationCompletesOnTheNextFrame) {
    auto& caller = world.createObject().addComponent<CallsInit>();
    world.runFrame(kFrame);  // init is asked for in this frame's every-frame step
    EXPECT_FALSE(facebook().isInitialized());
    EXPECT_EQ(caller.completions, 0);
    world.runFrame(kFrame);
    EXPECT_TRUE(facebook().isInitialized());
    EXPECT_EQ(caller.completions, 1);

    const auto calls = analyticsLog().calls("Facebook");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].call, "init");
    EXPECT_EQ(calls[0].arguments,
              (nlohmann::ordered_json{
                  {"onInitComplete", true}, {"onHideUnity", false}, {"authResponse", false}}));
}

TEST_F(ServiceClientsTest, AResetDropsAPendingFacebookInitialisation) {
    int completions = 0;
    facebook().init([&] { ++completions; });
    resetAnalyticsClients(AnalyticsSettings{});
    world.runFrame(kFrame);
    EXPECT_FALSE(facebook().isInitialized());
    EXPECT_EQ(completions, 0);
}

TEST_F(ServiceClientsTest, ParameterMapsKeepTheirOrderAndTypes) {
    facebook().logAppEvent("ad_show", std::nullopt,
                           ParameterMap{{"banner", std::string("true")},
                                        {"Type", std::string("banner")},
                                        {"Count", std::int64_t{2}},
                                        {"Ratio", 0.5}});
    const auto calls = analyticsLog().calls("Facebook");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments.dump(),
              R"({"logEvent":"ad_show","valueToSum":null,)"
              R"("parameters":{"banner":"true","Type":"banner","Count":2,"Ratio":0.5}})");
}

TEST_F(ServiceClientsTest, KeysAndAppIdsReachNeitherTheLogNorItsFile) {
    appsFlyer().initSDK("dev-key-1234", "id-5678", nullptr);
    facebook().init(nullptr);
    EXPECT_EQ(facebook().appIds(), (std::vector<std::string>{"111", "222"}));

    const auto calls = analyticsLog().calls("AppsFlyer");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments,
              (nlohmann::ordered_json{{"devKey", "set"}, {"appId", "set"}, {"receiver", false}}));
    ASSERT_TRUE(analyticsLog().file());
    EXPECT_EQ(analyticsLog().file()->parent_path(), folders::persistentData());
    const std::string text = fileText(*analyticsLog().file());
    EXPECT_NE(text.find("initSDK"), std::string::npos);
    for (const char* secret : {"dev-key-1234", "id-5678", "111", "222"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(ServiceClientsTest, TheGeneratedStoreLinkArrivesOnALaterFrame) {
    std::string link;
    appsFlyer().attributeAndOpenStore("com.example.other", "Main Menu", TextMap{{"pid", "x"}},
                                      [&](const std::string& l) { link = l; });
    EXPECT_EQ(link, "");
    world.runFrame(kFrame);
    EXPECT_EQ(link, "market://details?id=com.example.other");
}

TEST_F(ServiceClientsTest, ExceptionReportsPastTheAllowanceAreDropped) {
    gameAnalytics().setErrorReportAllowance(1);
    gameAnalytics().submitException("a", "trace");
    gameAnalytics().submitException("b", "trace");
    const auto calls = analyticsLog().calls("GameAnalytics");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].arguments["dropped"], false);
    EXPECT_EQ(calls[2].arguments["dropped"], true);
    EXPECT_EQ(gameAnalytics().errorReportsSent(), 1);
}

}  // namespace
}  // namespace lapline::services
