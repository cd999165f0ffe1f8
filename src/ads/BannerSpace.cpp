/*
 * Lends the ads package's banner height to a world's reserved screen as a function, so it can
 * follow the screen size.
 */
#include "ads/BannerSpace.h"

#include "engine/ui/ReservedScreen.h"
#include "services/ads/MobileAds.h"

namespace lapline {

float bannerSpace(Vec2 screenSize) {
    return services::ads::mobileAds::anchoredAdaptiveBannerHeight(screenSize);
}

void keepBannerSpace(World& world, bool keep) {
    ReservedScreen::of(world).keptBottom = keep ? bannerSpace : nullptr;
}

}  // namespace lapline
