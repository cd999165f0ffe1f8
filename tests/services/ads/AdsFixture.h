#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "services/ads/AdNetwork.h"

namespace lapline::services::ads::test {

inline constexpr char kBannerId[] = "banner-unit";
inline constexpr char kInterstitialId[] = "interstitial-unit";
inline constexpr char kRewardedId[] = "rewarded-unit";

// Settings with exact times: loads take 1 s, the interstitial's close button comes after 2 s
// and it closes itself after 4 s; the video lasts 10 s, earns at 8 s, closes itself at 12 s.
inline AdsSettings exactSettings() {
    AdsSettings s;
    s.initializationLatency = 0.5f;
    s.banner.adUnits = {kBannerId};
    s.interstitial.adUnits = {kInterstitialId};
    s.rewarded.adUnits = {kRewardedId};
    s.banner.creative = "ads/banner.png";
    s.interstitial.creative = "ads/interstitial.png";
    s.rewarded.creative = "ads/rewarded.png";
    for (FormatSettings* f :
         {static_cast<FormatSettings*>(&s.banner), static_cast<FormatSettings*>(&s.interstitial),
          static_cast<FormatSettings*>(&s.rewarded)}) {
        f->minLoadLatency = f->maxLoadLatency = 1;
    }
    s.interstitial.closeButtonDelay = 2;
    s.interstitial.headlessCloseAfter = 4;
    s.rewarded.closeButtonDelay = 0;
    s.rewarded.duration = 10;
    s.rewarded.rewardAfter = 8;
    s.rewarded.headlessCloseAfter = 12;
    return s;
}

// A world with an input system, run at a frame time exact in binary.
class AdsFixture : public ::testing::Test {
public:
    static constexpr float kFrame = 0.25f;

    World world;
    HeadlessRunner runner{world, 1, kFrame};
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();

    void SetUp() override {
        device::setHeadless(true);
        resetAdNetwork(exactSettings());
        input->setScreenSize(1920, 1080);
        world.addSystem<Input>().setSource(input);
    }
    void TearDown() override { resetAdNetwork(exactSettings()); }

    void seconds(float s) { runner.runFrames(static_cast<int64_t>(s / kFrame + 0.5f)); }
    AdNetwork& network() { return adNetwork(); }
};

}  // namespace lapline::services::ads::test
