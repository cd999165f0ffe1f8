#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/AnalyticsClients.h"

namespace analytics_test {

using TovarnSDKSlim::eAnalyticsServices;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr char kUdid[] = "device-udid-1";

// The manager with its protected parts in reach.
class TestManager : public TovarnSDKSlim::AnalyticsManager {
public:
    using AnalyticsManagerBase::GetFacebookAppIds;
    using AnalyticsManagerBase::LogBannerShownSuccess;
    using AnalyticsManagerBase::LogInterstitialShownSuccess;
    using AnalyticsManagerBase::LogRewardVideoShownSuccess;
    using AnalyticsManagerBase::m_AppMetricaParams;
    using AnalyticsManagerBase::m_IsAppsFlyerInitialized;
    using AnalyticsManagerBase::m_IsFacebookAnalyticsInitialized;
    using AnalyticsManagerBase::m_IsFirebaseInitialized;
    using AnalyticsManagerBase::m_IsGameAnalyticsInitialized;

    std::vector<std::pair<std::string, AppMetricaPairs>> appMetricaEvents;
    void LogAppMetricaEvent(const std::string& i_EventName,
                            const AppMetricaPairs& i_KeyPairs) override {
        appMetricaEvents.emplace_back(i_EventName, i_KeyPairs);
    }
};

// A fresh set of service clients, a known device and one engine per test.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lapline::services::AnalyticsSettings settings;
        settings.facebookAppIds = {"111", "222", "333"};
        settings.ApsFlyerDevKey = "test-dev-key";
        lapline::services::resetAnalyticsClients(settings);
        lapline::device::DeviceFacts facts;
        facts.uniqueIdentifier = kUdid;
        lapline::device::setFacts(facts);
        lapline::device::setEditor(false);
        lapline::device::setPlatform("Android");
        // The player has consented: only then does a call make a manager on demand.
        lapline::prefs::setInt("ConsentPopUp", 1);
    }
    void TearDown() override { lapline::services::firebase().waitForDependencyCheck(); }

    // A manager on its own scene object with the given flags, created as a scene would
    // create it: fields first, then activation.
    TestManager& addManager(eAnalyticsServices flags = eAnalyticsServices::ALL) {
        lapline::SceneObject& object = world.createObject("Analytics");
        object.setActive(false);
        TestManager& manager = object.addComponent<TestManager>();
        manager.AnalyticsServices = flags;
        object.setActive(true);
        return manager;
    }
    // Lets the Firebase check finish and runs the frame that delivers it and the Facebook
    // completion.
    void settle() {
        lapline::services::firebase().waitForDependencyCheck();
        world.runFrame(kFrame);
    }
    TestManager& liveManager(eAnalyticsServices flags = eAnalyticsServices::ALL) {
        TestManager& manager = addManager(flags);
        settle();
        lapline::services::analyticsLog().clear();
        return manager;
    }
    void runFor(float seconds) {
        const float until = world.time().gameTime + seconds;
        while (world.time().gameTime < until)
            world.runFrame(kFrame);
    }

    // "call arguments" of every call a service received since the last clear.
    static std::vector<std::string> callsOf(const std::string& service) {
        std::vector<std::string> texts;
        for (const auto& c : lapline::services::analyticsLog().calls(service))
            texts.push_back(c.call + " " + c.arguments.dump());
        return texts;
    }
    static std::vector<std::string> allCalls() {
        std::vector<std::string> texts;
        for (const auto& c : lapline::services::analyticsLog().calls())
            texts.push_back(c.service + "." + c.call);
        return texts;
    }

    lapline::LogCapture log;
    lapline::World world;
};

}  // namespace analytics_test
