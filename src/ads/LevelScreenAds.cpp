/*
 * Asks AdsManager for an interstitial on creation; without an instance nothing happens.
 */
#include "ads/LevelScreenAds.h"

#include "ads/AdsManager.h"

namespace lapline {

void LevelScreenAds::onCreate() {
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitial();
}

}  // namespace lapline
