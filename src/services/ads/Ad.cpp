#include "services/ads/Ad.h"

#include "services/ads/AdNetwork.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"

namespace lapline::services::ads {

namespace {

nlohmann::ordered_json sizeJson(AdSize size) {
    return {{"width", size.width}, {"height", size.height}};
}

}  // namespace

Ad::Ad(AdFormat format, std::string adUnitId)
    : format_(format), adUnitId_(std::move(adUnitId)), serial_(adNetwork().nextSerial()) {}

const char* Ad::className() const {
    switch (format_) {
        case AdFormat::Banner:
            return "BannerView";
        case AdFormat::Interstitial:
            return "InterstitialAd";
        case AdFormat::Rewarded:
            break;
    }
    return "RewardedAd";
}

std::string Ad::toString() const {
    return std::string(className()) + " #" + std::to_string(serial_) + " (" + adUnitId_ + ")";
}

// ---------------------------------------------------------------- banner

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    auto banner = std::make_shared<BannerView>(std::move(adUnitId), size, position);
    adNetwork().calls().record("BannerView.create",
                               {{"serial", banner->serial()},
                                {"adUnitId", banner->adUnitId()},
                                {"size", sizeJson(size)},
                                {"position", position == AdPosition::Bottom ? "Bottom" : "Top"}});
    return banner;
}

void BannerView::loadAd(const AdRequest& request) {
    adNetwork().load(*this, request);
}

void BannerView::destroy() {
    adNetwork().destroy(*this);
}

// ---------------------------------------------------------------- interstitial

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
    auto ad = std::make_shared<InterstitialAd>(std::move(adUnitId));
    adNetwork().calls().record("InterstitialAd.create",
                               {{"serial", ad->serial()}, {"adUnitId", ad->adUnitId()}});
    return ad;
}

void InterstitialAd::loadAd(const AdRequest& request) {
    adNetwork().load(*this, request);
}

bool InterstitialAd::isLoaded() const {
    return adNetwork().isLoaded(*this);
}

void InterstitialAd::show() {
    adNetwork().show(*this);
}

void InterstitialAd::destroy() {
    adNetwork().destroy(*this);
}

// ---------------------------------------------------------------- rewarded

std::shared_ptr<RewardedAd> RewardedAd::create(std::string adUnitId) {
    auto ad = std::make_shared<RewardedAd>(std::move(adUnitId));
    adNetwork().calls().record("RewardedAd.create",
                               {{"serial", ad->serial()}, {"adUnitId", ad->adUnitId()}});
    return ad;
}

void RewardedAd::loadAd(const AdRequest& request) {
    adNetwork().load(*this, request);
}

bool RewardedAd::isLoaded() const {
    return adNetwork().isLoaded(*this);
}

void RewardedAd::show() {
    adNetwork().show(*this);
}

}  // namespace lapline::services::ads
