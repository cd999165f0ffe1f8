#pragma once

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/MediationScript.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/TextLabel.h"
#include "frontend/AdRewardManager.h"
#include "frontend/FreeCoins.h"
#include "services/ads/AdsFixture.h"

namespace lapline::test {

namespace ads = services::ads;

// The ads object of a scene (facade beside the mediation component), with the ad-unit
// identifiers stored as the cross-promotion start-up leaves them, the reward manager and a
// free-coins panel that pays 500 coins for a video watched to its end.
class AdsObjectFixture : public ads::test::AdsFixture {
public:
    LogCapture logs;
    FreeCoins* panel = nullptr;
    SceneObject* adsObject = nullptr;
    MediationScript* mediation = nullptr;
    AdsManager* facade = nullptr;

    void SetUp() override {
        AdsFixture::SetUp();
        prefs::deleteAll();
        prefs::setString("AndriodBanner", ads::test::kBannerId);
        prefs::setString("AndriodInterstitial", ads::test::kInterstitialId);
        prefs::setString("AndroidRewarded", ads::test::kRewardedId);
        world.createObject("AdRewardManager").addComponent<AdRewardManager>();
        SceneObject& p = world.createObject("FreeCoinsPanel");
        panel = &p.addComponent<FreeCoins>();
        panel->coins = &world.createObject("Coins").addComponent<TextLabel>();
    }

    // What the panel's watch button does, straight to the mediation component.
    void watchVideo() {
        panel->sceneObject().setActive(true);
        AdRewardManager::RM->rewardType = AdRewardManager::RewardType::FreeCoins;
        AdRewardManager::RM->freeCoins = panel;
        mediation->ShowRewardedAd();
    }
    int coins() const { return prefs::getInt("scores", 0); }
    bool panelOpen() const { return panel->sceneObject().activeSelf(); }

    // Activated as the cross-promotion start-up does.
    void activateAdsObject() {
        SceneObject& o = world.createObject("AdsManager");
        o.setActive(false);
        mediation = &o.addComponent<MediationScript>();
        facade = &o.addComponent<AdsManager>();
        facade->admobscript = mediation;
        o.setActive(true);
        adsObject = &o;
    }
    // Every ad loaded: initialised at 0.75 s, the first check 5 s later, 1 s to load.
    void untilLoaded() { seconds(7); }

    // The system's own info lines, in order.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> texts;
        for (const auto& l : logs.lines()) {
            if (l.level == LogLevel::Info)
                texts.push_back(l.text);
        }
        return texts;
    }
    size_t count(const std::string& call) { return network().calls().count(call); }
};

}  // namespace lapline::test
