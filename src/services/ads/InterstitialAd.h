#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/ads/Ad.h"

namespace lapline::services::ads {

// A full-screen ad shown at a moment the game chooses; it closes when the player closes it.
class InterstitialAd final : public Ad {
public:
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId);

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();
    void destroy();

    Event<const Ad&, const EventArgs&> onAdLoaded;
    Event<const Ad&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
    Event<const Ad&, const EventArgs&> onAdOpening;
    Event<const Ad&, const EventArgs&> onAdClosed;
    Event<const Ad&, const EventArgs&> onAdLeavingApplication;

    explicit InterstitialAd(std::string adUnitId)
        : Ad(AdFormat::Interstitial, std::move(adUnitId)) {}

private:
    void deliverLoaded() override { onAdLoaded.invoke(*this, {}); }
    void deliverFailedToLoad(const std::string& message) override {
        onAdFailedToLoad.invoke(*this, {{}, message});
    }
    void deliverOpening() override { onAdOpening.invoke(*this, {}); }
    void deliverClosed() override { onAdClosed.invoke(*this, {}); }
    void deliverLeftApplication() override { onAdLeavingApplication.invoke(*this, {}); }
};

}  // namespace lapline::services::ads
