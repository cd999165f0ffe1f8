#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "services/ads/AdRequest.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"

namespace lapline {

// The one component that talks to the ads package and its mediation adapters. It owns at
// most one banner, one interstitial and one rewarded ad, forwards the player's consent once,
// keeps the interstitial and the rewarded ad loaded by a reload poll every 5 s of game time,
// shows them on request and reports every closed rewarded ad to the reward manager.
//
// The package delivers its completion handler and every ad event on the main thread at the
// start of a frame, so the handlers below run single-threaded like every other hook.
class MediationScript : public Component {
public:
    using Ad = services::ads::Ad;
    using EventArgs = services::ads::EventArgs;

    static constexpr float kReloadInterval = 5;

    std::shared_ptr<services::ads::BannerView> bannerView;
    std::shared_ptr<services::ads::InterstitialAd> interstitial;
    std::shared_ptr<services::ads::RewardedAd> rewardedAd;
    static std::string outputMessage;
    std::string android_Banner;
    std::string ios_Banner;
    std::string andriod_Interstitial;
    std::string ios_Interstitial;
    std::string andriod_Rewarded;
    std::string ios_Rewarded;
    float adCashDelay = 5;
    bool isAdmobInitialize = false;
    float delayValue = kReloadInterval;
    bool earnedReward = false;

    static const std::string& OutputMessage() { return outputMessage; }
    static void OutputMessage(std::string value) { outputMessage = std::move(value); }

    void Consent(bool value);
    void RestrictAge(bool value);
    void RequestBanner();
    void BannerWithDelay();
    bool IsBannerLoaded() const;
    void RequestInterstitial();
    bool InterstitialLoaded() const;
    void ShowInterstitial();
    void ShowInterstitialAd();
    void CreateAndLoadRewardedAd();
    bool HasSRewardedVideo() const;
    void ShowRewardedAd();
    void ShowRewardedVideo();
    void ShowFreeModeAd();
    void LoadRewardedVideo_();
    void InitAds();
    Task RequestRewardedAdWithDelay();
    Task RequestInterstitialAdWithDelay();
    services::ads::AdRequest CreateAdRequest() const;
    void Show_More_Apps() {}

    // Banner events.
    void HandleAdLoaded(const Ad& sender, const EventArgs& args);
    void HandleAdFailedToLoad(const Ad& sender, const services::ads::AdFailedToLoadEventArgs& args);
    void HandleAdOpened(const Ad& sender, const EventArgs& args);
    void HandleAdClosed(const Ad& sender, const EventArgs& args);
    void HandleAdLeftApplication(const Ad& sender, const EventArgs& args);
    // Interstitial events.
    void HandleInterstitialLoaded(const Ad& sender, const EventArgs& args);
    void HandleInterstitialFailedToLoad(const Ad& sender,
                                        const services::ads::AdFailedToLoadEventArgs& args);
    void HandleInterstitialOpened(const Ad& sender, const EventArgs& args);
    void HandleInterstitialClosed(const Ad& sender, const EventArgs& args);
    void HandleInterstitialLeftApplication(const Ad& sender, const EventArgs& args);
    // Rewarded-ad events.
    void HandleRewardedAdLoaded(const Ad& sender, const EventArgs& args);
    void HandleRewardedAdFailedToLoad(const Ad& sender,
                                      const services::ads::AdFailedToLoadEventArgs& args);
    void HandleRewardedAdOpening(const Ad& sender, const EventArgs& args);
    void HandleRewardedAdFailedToShow(const Ad& sender,
                                      const services::ads::AdErrorEventArgs& args);
    void CallBackRewardedVideo(const Ad& sender, const services::ads::Reward& args);
    void HandleRewardedAdClosed(const Ad& sender, const EventArgs& args);

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace lapline
