#include "scenes/AdsObject.h"

#include "ads/AdsManager.h"
#include "ads/MediationScript.h"
#include "engine/core/World.h"

namespace lapline {

SceneObject& buildAdsObject(World& world) {
    SceneObject& ads = world.createObject("AdsManager");
    ads.setActive(false);
    ads.markPersistent();
    auto& mediation = ads.addComponent<MediationScript>();
    ads.addComponent<AdsManager>().admobscript = &mediation;
    return ads;
}

}  // namespace lapline
