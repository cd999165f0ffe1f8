/*
 * Runs the banner, interstitial and rewarded ad through the ads package. The first frame reads the
 * unit ids from the preferences and starts the package; once its completion sets
 * isAdmobInitialize, a countdown in onFrame keeps replacing whichever of the two full-screen ads
 * is not loaded. A request creates a new ad object, binds its handlers and then loads it. Most
 * handlers only log; the rewarded ad's earned and closed events work as a pair, passing
 * earnedReward from one to the other and on to AdRewardManager.
 */
#include "ads/MediationScript.h"

#include <ctime>

#include "ads/MediationSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/InvariantNumbers.h"
#include "frontend/AdRewardManager.h"
#include "services/ads/MobileAds.h"

namespace lapline {

namespace ads = services::ads;

std::string MediationScript::outputMessage;

namespace {

// Binds a handler to an ad event. The ad may outlive the component (a dropped rewarded ad
// still reports), so the component is held by a reference that reads absent once it is gone.
template <class Args, class EventT>
void bind(EventT& event, MediationScript& self,
          void (MediationScript::*handler)(const ads::Ad&, const Args&)) {
    // The listener is called long after this function returns, so it captures its own copies of
    // the reference and the member pointer, never `self`. The reference is tested at each event,
    // not once at binding.
    const Ref<MediationScript> target(self);
    event.addListener([target, handler](const ads::Ad& sender, const Args& args) {
        if (target)
            ((*target).*handler)(sender, args);
    });
}

// 1 January 1985, midnight, local time.
std::chrono::system_clock::time_point birthday() {
    // tm_year counts from 1900 and tm_mon from 0, so 85, 0, 1 is 1 January 1985.
    std::tm date{};
    date.tm_year = 85;
    date.tm_mon = 0;
    date.tm_mday = 1;
    // A negative value lets mktime work out for itself whether daylight saving applied on that
    // date.
    date.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&date));
}

}  // namespace

// ---------------------------------------------------------------- hooks

void MediationScript::onCreate() {
    // ConsentPopUp at 1 means an answer waits to be forwarded. It becomes 2 afterwards, so the
    // next component created sends nothing; the default 0 sends nothing either.
    if (prefs::getInt("ConsentPopUp", 0) == 1) {
        Consent(true);
        prefs::setInt("ConsentPopUp", 2);
    }
}

void MediationScript::onFirstFrame() {
    // The key strings, spelling included, must match whatever writes these preferences. A missing
    // key reads as empty, and an empty Android banner or rewarded id makes its request return
    // without creating an ad.
    android_Banner = prefs::getString("AndriodBanner", "");
    ios_Banner = prefs::getString("IosBanner", "");
    andriod_Interstitial = prefs::getString("AndriodInterstitial", "");
    ios_Interstitial = prefs::getString("IosInterstitial", "");
    andriod_Rewarded = prefs::getString("AndroidRewarded", "");
    ios_Rewarded = prefs::getString("IosRewarded", "");
    // The completion may arrive after this component is destroyed, so it goes through a reference
    // rather than `this`.
    const Ref<MediationScript> self(*this);
    ads::mobileAds::initialize([self](const ads::InitializationStatus&) {
        if (self)
            self->isAdmobInitialize = true;
    });
    ads::mobileAds::setiOSAppPauseOnBackground(true);
    ads::appLovin::initialize();
}

void MediationScript::onFrame() {
    // The countdown stands still until the package is ready, so the first load comes a little over
    // 5 s of frame time after initialisation, not after the component's creation.
    if (!isAdmobInitialize)
        return;
    delayValue -= world().time().frameTime;
    // The overshoot is dropped, not carried over: with 0.1 s left and a 0.25 s frame the value
    // falls to -0.15, the ads are polled and the count restarts at a full 5.
    if (delayValue < 0) {
        LoadRewardedVideo_();
        delayValue = kReloadInterval;
    }
}

// ---------------------------------------------------------------- consent

void MediationScript::Consent(bool value) {
    ads::vendorAds::setGdprConsent(value);
    ads::appLovin::setHasUserConsent(value);
    ads::ironSource::setConsent(value);
}

void MediationScript::RestrictAge(bool value) {
    ads::appLovin::setIsAgeRestrictedUser(value);
}

// ---------------------------------------------------------------- loading

void MediationScript::RequestBanner() {
    // Tested before the old banner is touched: without an id, a banner already on screen stays.
    if (android_Banner.empty())
        return;
    // Destroyed before the pointer is replaced, because afterwards this component has no handle
    // left to remove it with.
    if (bannerView)
        bannerView->destroy();
    const ads::AdSize size =
        ads::mobileAds::portraitAnchoredAdaptiveBannerAdSize(ads::mobileAds::deviceSafeWidth());
    bannerView = ads::BannerView::create(android_Banner, size, ads::AdPosition::Bottom);
    bind(bannerView->onAdLoaded, *this, &MediationScript::HandleAdLoaded);
    bind(bannerView->onAdFailedToLoad, *this, &MediationScript::HandleAdFailedToLoad);
    bind(bannerView->onAdOpening, *this, &MediationScript::HandleAdOpened);
    bind(bannerView->onAdClosed, *this, &MediationScript::HandleAdClosed);
    bind(bannerView->onAdLeavingApplication, *this, &MediationScript::HandleAdLeftApplication);
    // Loading comes last, after the handlers are bound, so that no event of the load can be
    // missed. The other two requests keep the same order.
    bannerView->loadAd(CreateAdRequest());
}

void MediationScript::BannerWithDelay() {
    RequestBanner();
}

bool MediationScript::IsBannerLoaded() const {
    // True from the first request that had an id, whether or not its ad has arrived; the failure
    // handler does not clear it.
    return bannerView != nullptr;
}

void MediationScript::RequestInterstitial() {
    if (interstitial)
        interstitial->destroy();
    interstitial = ads::InterstitialAd::create(andriod_Interstitial);
    bind(interstitial->onAdLoaded, *this, &MediationScript::HandleInterstitialLoaded);
    bind(interstitial->onAdFailedToLoad, *this, &MediationScript::HandleInterstitialFailedToLoad);
    bind(interstitial->onAdOpening, *this, &MediationScript::HandleInterstitialOpened);
    bind(interstitial->onAdClosed, *this, &MediationScript::HandleInterstitialClosed);
    bind(interstitial->onAdLeavingApplication, *this,
         &MediationScript::HandleInterstitialLeftApplication);
    interstitial->loadAd(CreateAdRequest());
    log::info("Insterstitial Loaded : " + interstitial->toString());
}

bool MediationScript::InterstitialLoaded() const {
    return interstitial && interstitial->isLoaded();
}

void MediationScript::CreateAndLoadRewardedAd() {
    if (andriod_Rewarded.empty())
        return;
    // Unlike the other two kinds, the previous ad is released without destroy. An event it still
    // sends reaches these same handlers and the same earnedReward.
    rewardedAd = ads::RewardedAd::create(andriod_Rewarded);
    bind(rewardedAd->onAdLoaded, *this, &MediationScript::HandleRewardedAdLoaded);
    bind(rewardedAd->onAdFailedToLoad, *this, &MediationScript::HandleRewardedAdFailedToLoad);
    bind(rewardedAd->onAdOpening, *this, &MediationScript::HandleRewardedAdOpening);
    bind(rewardedAd->onAdFailedToShow, *this, &MediationScript::HandleRewardedAdFailedToShow);
    bind(rewardedAd->onUserEarnedReward, *this, &MediationScript::CallBackRewardedVideo);
    bind(rewardedAd->onAdClosed, *this, &MediationScript::HandleRewardedAdClosed);
    rewardedAd->loadAd(CreateAdRequest());
}

bool MediationScript::HasSRewardedVideo() const {
    return rewardedAd && rewardedAd->isLoaded();
}

void MediationScript::LoadRewardedVideo_() {
    // Each ad is judged on its own, and only isLoaded counts: a loaded one is kept, while one
    // still loading or failed is replaced by a new request. The banner has no part in this poll.
    if (!rewardedAd || !rewardedAd->isLoaded())
        CreateAndLoadRewardedAd();
    if (!interstitial || !interstitial->isLoaded())
        RequestInterstitial();
}

void MediationScript::InitAds() {
    // Unlike the poll, this does not ask whether an ad is loaded: a ready interstitial is
    // destroyed and requested afresh.
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

Task MediationScript::RequestRewardedAdWithDelay() {
    // The wait comes first and the request follows without a check, so an ad the poll loaded in
    // the meantime is replaced.
    co_await waitSeconds(kReloadInterval);
    CreateAndLoadRewardedAd();
}

Task MediationScript::RequestInterstitialAdWithDelay() {
    co_await waitSeconds(kReloadInterval);
    RequestInterstitial();
}

ads::AdRequest MediationScript::CreateAdRequest() const {
    // Built anew for each ad, so all three kinds carry the same targeting. The simulator is named
    // as a test device besides the configured ids.
    ads::AdRequest::Builder builder;
    builder.addTestDevice(ads::AdRequest::kTestDeviceSimulator);
    for (const std::string& id : MediationSettings::shared().testDeviceIds) {
        if (!id.empty())
            builder.addTestDevice(id);
    }
    return builder.addKeyword("game")
        .setGender(ads::Gender::Male)
        .setBirthday(birthday())
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// ---------------------------------------------------------------- showing

void MediationScript::ShowInterstitial() {
    // A call that finds no ad ready is dropped, not queued: nothing shows later on its account.
    // Requesting a new ad is left to the poll.
    if (!interstitial)
        return;
    log::info("Engine : checking Interstitial is ready or not");
    if (!interstitial->isLoaded()) {
        log::info("Engine : Interstitial is not ready yet");
        return;
    }
    log::info("Engine : Interstitial is ready and about to show");
    interstitial->show();
}

void MediationScript::ShowInterstitialAd() {
    ShowInterstitial();
}

void MediationScript::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        log::info("Rewarded ad is not ready yet");
}

void MediationScript::ShowRewardedVideo() {
    ShowRewardedAd();
}

void MediationScript::ShowFreeModeAd() {
    // The rewarded ad is preferred. The interstitial that stands in for it reports nothing to the
    // reward manager, since its handlers only log.
    if (rewardedAd && rewardedAd->isLoaded())
        ShowRewardedAd();
    else
        ShowInterstitial();
}

// ---------------------------------------------------------------- handlers

void MediationScript::HandleAdLoaded(const Ad&, const EventArgs&) {
    log::info("HandleAdLoaded event received");
}

void MediationScript::HandleAdFailedToLoad(const Ad&, const ads::AdFailedToLoadEventArgs& args) {
    // No retry follows: the poll leaves the banner out, so another attempt needs a new
    // RequestBanner call.
    log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void MediationScript::HandleAdOpened(const Ad&, const EventArgs&) {
    log::info("HandleAdOpened event received");
}

void MediationScript::HandleAdClosed(const Ad&, const EventArgs&) {
    log::info("HandleAdClosed event received");
}

void MediationScript::HandleAdLeftApplication(const Ad&, const EventArgs&) {
    log::info("HandleAdLeftApplication event received");
}

void MediationScript::HandleInterstitialLoaded(const Ad&, const EventArgs&) {
    log::info("HandleInterstitialLoaded event received");
}

void MediationScript::HandleInterstitialFailedToLoad(const Ad&,
                                                     const ads::AdFailedToLoadEventArgs& args) {
    // No retry here: the ad stays unloaded, and the next poll finds it so and requests another.
    // The same holds for a rewarded ad that fails to load.
    log::info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void MediationScript::HandleInterstitialOpened(const Ad&, const EventArgs&) {
    log::info("HandleInterstitialOpened event received");
}

void MediationScript::HandleInterstitialClosed(const Ad&, const EventArgs&) {
    log::info("HandleInterstitialClosed event received");
}

void MediationScript::HandleInterstitialLeftApplication(const Ad&, const EventArgs&) {
    log::info("HandleInterstitialLeftApplication event received");
}

void MediationScript::HandleRewardedAdLoaded(const Ad&, const EventArgs&) {
    log::info("HandleRewardedAdLoaded event received");
}

void MediationScript::HandleRewardedAdFailedToLoad(const Ad&,
                                                   const ads::AdFailedToLoadEventArgs& args) {
    log::info("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}

void MediationScript::HandleRewardedAdOpening(const Ad&, const EventArgs&) {
    log::info("HandleRewardedAdOpening event received");
}

void MediationScript::HandleRewardedAdFailedToShow(const Ad&, const ads::AdErrorEventArgs& args) {
    log::info("HandleRewardedAdFailedToShow event received with message: " + args.message);
}

void MediationScript::CallBackRewardedVideo(const Ad&, const ads::Reward& args) {
    log::info("HandleRewardedAdRewarded event received for " +
              invariant::formatDouble(args.amount) + " " + args.type);
    // Kept until the ad closes, because the closed event itself does not say whether the reward
    // was earned. The amount and type go to the log only.
    earnedReward = true;
    if (AdRewardManager::RM)
        AdRewardManager::RM->RewardEarned();
}

void MediationScript::HandleRewardedAdClosed(const Ad&, const EventArgs&) {
    log::info("HandleRewardedAdClosed event received");
    // No registered reward manager: nothing was pending, nothing to pay or cancel.
    if (AdRewardManager::RM)
        AdRewardManager::RM->RewardMananger(earnedReward);
    // Cleared only after the manager has been told, and cleared even without a manager. An ad
    // watched to its reward closes with true; if the next is closed early, it must report false
    // and not inherit that true.
    earnedReward = false;
}

}  // namespace lapline
