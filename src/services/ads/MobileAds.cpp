#include "services/ads/MobileAds.h"

#include <algorithm>
#include <cmath>

#include "services/ads/AdNetwork.h"

namespace lapline::services::ads {

namespace mobileAds {

namespace {
// The test network's rule: about a sixth of a phone's width, from 50 to 90 dp high.
AdSize adaptiveSize(int width) {
    const int height =
        std::clamp(static_cast<int>(std::lround(static_cast<double>(width) / 6.4)), 50, 90);
    return {std::max(width, 0), height};
}
}  // namespace

void initialize(std::function<void(const InitializationStatus&)> completion) {
    adNetwork().initialize(std::move(completion));
}

void setiOSAppPauseOnBackground(bool pause) {
    adNetwork().calls().record("MobileAds.setiOSAppPauseOnBackground", {{"pause", pause}});
    adNetwork().iOSAppPauseOnBackground = pause;
}

AdSize portraitAnchoredAdaptiveBannerAdSize(int width) {
    const AdSize size = adaptiveSize(width);
    adNetwork().calls().record(
        "AdSize.portraitAnchoredAdaptiveBannerAdSize",
        {{"width", width}, {"result", {{"width", size.width}, {"height", size.height}}}});
    return size;
}

int deviceSafeWidth() {
    const int width = adNetwork().safeAreaWidth();
    adNetwork().calls().record("MobileAds.deviceSafeWidth", {{"result", width}});
    return width;
}

float anchoredAdaptiveBannerHeight(Vec2 screen) {
    const AdNetwork& network = adNetwork();
    const AdSize size = adaptiveSize(network.safeAreaWidth(screen));
    return BannerOverlay::placement(size, AdPosition::Bottom, network.density(screen), screen)
        .height;
}

}  // namespace mobileAds

namespace appLovin {

void initialize() {
    adNetwork().calls().record("AppLovin.initialize");
    adNetwork().adapters().appLovinInitialized = true;
}

void setHasUserConsent(bool consent) {
    adNetwork().calls().record("AppLovin.setHasUserConsent", {{"consent", consent}});
    adNetwork().adapters().appLovinHasUserConsent = consent;
}

void setIsAgeRestrictedUser(bool restricted) {
    adNetwork().calls().record("AppLovin.setIsAgeRestrictedUser", {{"restricted", restricted}});
    adNetwork().adapters().appLovinAgeRestrictedUser = restricted;
}

}  // namespace appLovin

namespace ironSource {

void setConsent(bool consent) {
    adNetwork().calls().record("IronSource.setConsent", {{"consent", consent}});
    adNetwork().adapters().ironSourceConsent = consent;
}

}  // namespace ironSource

namespace vendorAds {

void setGdprConsent(bool consent) {
    adNetwork().calls().record("VendorAds.setGdprConsent", {{"consent", consent}});
    adNetwork().adapters().vendorGdprConsent = consent;
}

}  // namespace vendorAds

}  // namespace lapline::services::ads
