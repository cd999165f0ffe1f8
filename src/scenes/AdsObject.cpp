#include "scenes/AdsObject.h"

#include "ads/AdsManager.h"
#include "ads/MediationScript.h"
#include "crosspromo/Quill_Ads.h"
#include "crosspromo/Quill_Settings.h"
#include "engine/core/World.h"
#include "frontend/FrontendServices.h"
#include "race/RaceServices.h"

namespace lapline {

namespace {

// The menus' three calls, forwarded to the facade's instance.
class FacadeForMenus final : public MenuAds {
public:
    void ShowInterstitial() override {
        if (AdsManager::instance)
            AdsManager::instance->ShowInterstitial();
    }
    bool HasRewardedVideo() override {
        return AdsManager::instance && AdsManager::instance->HasRewardedVideo();
    }
    void ShowRewardedVideo() override {
        if (AdsManager::instance)
            AdsManager::instance->ShowRewardedVideo();
    }
};

}  // namespace

void connectAdPlacements() {
    RaceServices::showInterstitial = [] {
        if (AdsManager::instance)
            AdsManager::instance->ShowInterstitial();
    };
    FrontendServices::adsInstance = []() -> MenuAds* {
        static FacadeForMenus facade;
        return AdsManager::instance ? &facade : nullptr;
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

void addCrossPromotionAndAds(World& world, SceneObject& quillManager) {
    auto& settings = quillManager.addComponent<QuillPromo::Quill_Settings>();
    auto& quillAds = quillManager.addComponent<QuillPromo::Quill_Ads>();
    quillAds.Quill_Settings_instance = &settings;
    // It may still be waiting for the first downloads when the menu loads.
    quillAds.DontDestroyLoad = true;
    quillAds.adsManager = &buildAdsObject(world);
}

}  // namespace lapline
