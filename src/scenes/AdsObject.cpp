#include "scenes/AdsObject.h"

#include "ads/AdsManager.h"
#include "ads/MediationScript.h"
#include "engine/core/World.h"
#include "race/RaceServices.h"

namespace lapline {

void connectAdPlacements() {
    RaceServices::showInterstitial = [] {
        if (AdsManager::instance)
            AdsManager::instance->ShowInterstitial();
    };
}

SceneObject& buildAdsObject(World& world) {
    connectAdPlacements();
    SceneObject& ads = world.createObject("AdsManager");
    ads.setActive(false);
    ads.markPersistent();
    auto& mediation = ads.addComponent<MediationScript>();
    ads.addComponent<AdsManager>().admobscript = &mediation;
    return ads;
}

}  // namespace lapline
