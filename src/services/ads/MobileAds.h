#pragma once

#include <functional>

#include "engine/math/Vec.h"
#include "services/ads/AdTypes.h"

namespace lapline::services::ads {

// The package's entry points besides the ad objects.
namespace mobileAds {
// `completion` runs once the package is ready, on the main thread at the start of a frame.
void initialize(std::function<void(const InitializationStatus&)> completion);
// iOS: pause the application while an ad is in the foreground.
void setiOSAppPauseOnBackground(bool pause);
// The anchored adaptive banner size for a portrait screen of that width (dp).
AdSize portraitAnchoredAdaptiveBannerAdSize(int width);
// The width of the screen's safe area in dp, the unit the banner sizes take.
int deviceSafeWidth();
// The pixels an anchored adaptive banner across the safe width of a screen of that size
// takes in height, known before one is asked for (so a layout can keep its place). Records
// no call.
float anchoredAdaptiveBannerHeight(Vec2 screenSize);
}  // namespace mobileAds

// The mediation adapters' own settings calls.
namespace appLovin {
void initialize();
void setHasUserConsent(bool consent);
void setIsAgeRestrictedUser(bool restricted);
}  // namespace appLovin
namespace ironSource {
void setConsent(bool consent);
}  // namespace ironSource
// The engine vendor's ad network.
namespace vendorAds {
void setGdprConsent(bool consent);
}  // namespace vendorAds

}  // namespace lapline::services::ads
