#pragma once

#include <functional>

#include "frontend/AdRewardManager.h"
#include "frontend/FrontendServices.h"

namespace lapline::test {

// An ads facade that records the menus' calls. A rewarded video closes at once, earned or
// not as set, the way the mediation reports it.
class FakeAds final : public MenuAds {
public:
    int interstitials = 0;
    int rewardedShown = 0;
    bool videoLoaded = true;
    bool rewardEarned = true;

    void ShowInterstitial() override { ++interstitials; }
    bool HasRewardedVideo() override { return videoLoaded; }
    void ShowRewardedVideo() override {
        if (!videoLoaded)
            return;
        ++rewardedShown;
        if (AdRewardManager::RM)
            AdRewardManager::RM->RewardMananger(rewardEarned);
    }

    // Makes this the facade's instance until the object goes.
    FakeAds() {
        FrontendServices::adsInstance = [this] { return this; };
    }
    ~FakeAds() override { FrontendServices::adsInstance = nullptr; }
    FakeAds(const FakeAds&) = delete;
    FakeAds& operator=(const FakeAds&) = delete;
};

}  // namespace lapline::test
