#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/ads/Ad.h"

namespace lapline::services::ads {

// A full-screen video that grants a reward once it has been watched far enough. Closing it
// before that grants nothing.
class RewardedAd final : public Ad {
public:
    static std::shared_ptr<RewardedAd> create(std::string adUnitId);

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();

    Event<const Ad&, const EventArgs&> onAdLoaded;
    Event<const Ad&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
    Event<const Ad&, const EventArgs&> onAdOpening;
    Event<const Ad&, const AdErrorEventArgs&> onAdFailedToShow;
    Event<const Ad&, const Reward&> onUserEarnedReward;
    Event<const Ad&, const EventArgs&> onAdClosed;

    explicit RewardedAd(std::string adUnitId) : Ad(AdFormat::Rewarded, std::move(adUnitId)) {}

private:
    void deliverLoaded() override { onAdLoaded.invoke(*this, {}); }
    void deliverFailedToLoad(const std::string& message) override {
        onAdFailedToLoad.invoke(*this, {{}, message});
    }
    void deliverOpening() override { onAdOpening.invoke(*this, {}); }
    void deliverFailedToShow(const std::string& message) override {
        onAdFailedToShow.invoke(*this, {{}, message});
    }
    void deliverEarnedReward(const Reward& reward) override {
        onUserEarnedReward.invoke(*this, reward);
    }
    void deliverClosed() override { onAdClosed.invoke(*this, {}); }
};

}  // namespace lapline::services::ads
