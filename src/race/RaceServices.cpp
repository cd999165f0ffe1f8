#include "race/RaceServices.h"

#include "ads/AdsManager.h"

namespace lapline {

std::function<void()> RaceServices::showInterstitial = [] {
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitial();
};

}  // namespace lapline
