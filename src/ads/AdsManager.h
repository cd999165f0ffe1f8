#pragma once

#include <cstdint>

#include "ads/MediationScript.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lapline {

// The game's only door to advertising: every screen reaches it through `instance` and asks
// for an ad; it forwards to the mediation component. It also requests the run's one banner,
// 10 s of game time after the ads object is created.
class AdsManager : public Component {
public:
    static constexpr float kBannerDelay = 10;

    bool EngineAds = true;
    Ref<MediationScript> admobscript;
    // The first facade created; a destroyed one reads as absent. Callers test it every time.
    static Ref<AdsManager> instance;
    std::int32_t isMainMenuActive = 0;

    void ShowInterstitial();
    // True inside the editor whatever is loaded; otherwise whether a rewarded ad is loaded.
    bool HasRewardedVideo();
    void ShowRewardedVideo();
    bool HasAdmobRewardedVideo();
    void ShowAdmobRewardedVideo();
    void RequestBanner();

protected:
    void onCreate() override;
};

}  // namespace lapline
