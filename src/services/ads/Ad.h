#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/ads/AdRequest.h"
#include "services/ads/AdTypes.h"

namespace lapline::services::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };

// New -> Loading -> Loaded | Failed; Loaded -> Showing -> Shown; any -> Destroyed.
enum class AdStatus { New, Loading, Loaded, Failed, Showing, Shown, Destroyed };

// One ad object of the package. Owners hold it by shared_ptr; the network holds it too while
// its load runs and while it is on the screen, so an ad dropped by its owner still reports
// the outcome of what it was doing. After destroy() it reports nothing more.
//
// Every event reaches its listeners on the main thread at the start of a frame, never from
// inside a call, as (sender, arguments).
class Ad : public std::enable_shared_from_this<Ad> {
public:
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;
    virtual ~Ad() = default;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // Counts the ad objects of the process, from 1.
    std::uint64_t serial() const { return serial_; }
    AdStatus status() const { return status_; }
    // "InterstitialAd #3 (ca-app-pub-.../333)".
    std::string toString() const;

protected:
    Ad(AdFormat format, std::string adUnitId);
    // What the class is called in the call log: "BannerView", "InterstitialAd", "RewardedAd".
    const char* className() const;

    // Outcomes the network reports; each fires the matching event.
    virtual void deliverLoaded() = 0;
    virtual void deliverFailedToLoad(const std::string& message) = 0;
    virtual void deliverOpening() {}
    virtual void deliverClosed() {}
    virtual void deliverLeftApplication() {}
    virtual void deliverFailedToShow(const std::string& /*message*/) {}
    virtual void deliverEarnedReward(const Reward& /*reward*/) {}

private:
    friend class AdNetwork;

    AdFormat format_;
    std::string adUnitId_;
    std::uint64_t serial_;
    AdStatus status_ = AdStatus::New;
    std::uint64_t loadGeneration_ = 0;  // a second load makes the first one's outcome stale
};

}  // namespace lapline::services::ads
