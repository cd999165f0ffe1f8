#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/ads/Ad.h"

namespace lapline::services::ads {

// A strip ad at the top or bottom of the screen; shown once it has loaded, until destroyed or
// replaced by a banner loaded later.
class BannerView final : public Ad {
public:
    static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size,
                                              AdPosition position);

    void loadAd(const AdRequest& request);
    void destroy();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    Event<const Ad&, const EventArgs&> onAdLoaded;
    Event<const Ad&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
    Event<const Ad&, const EventArgs&> onAdOpening;
    Event<const Ad&, const EventArgs&> onAdClosed;
    Event<const Ad&, const EventArgs&> onAdLeavingApplication;

    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : Ad(AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {}

private:
    void deliverLoaded() override { onAdLoaded.invoke(*this, {}); }
    void deliverFailedToLoad(const std::string& message) override {
        onAdFailedToLoad.invoke(*this, {{}, message});
    }
    void deliverOpening() override { onAdOpening.invoke(*this, {}); }
    void deliverClosed() override { onAdClosed.invoke(*this, {}); }
    void deliverLeftApplication() override { onAdLeavingApplication.invoke(*this, {}); }

    AdSize size_;
    AdPosition position_;
};

}  // namespace lapline::services::ads
