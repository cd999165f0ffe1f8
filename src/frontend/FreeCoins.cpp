#include "frontend/FreeCoins.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "frontend/AdRewardManager.h"
#include "frontend/Coins.h"
#include "frontend/FrontendServices.h"

namespace lapline {

void FreeCoins::PlayVideo() {
    if (MenuAds* ads = FrontendServices::ads()) {
        if (AdRewardManager::RM) {
            AdRewardManager::RM->rewardType = AdRewardManager::RewardType::FreeCoins;
            AdRewardManager::RM->freeCoins = this;
        } else {
            // Without a reward manager the video could be watched for nothing.
            log::warning("FreeCoins: no AdRewardManager in the scene; no video requested");
            return;
        }
        ads->ShowRewardedVideo();
    }
    if (device::isEditor())
        FreeCoinReward();
}

void FreeCoins::FreeCoinReward() {
    const std::int32_t balance = coins::payReward(kReward);
    if (coins)
        coins->setText(std::to_string(balance));
    log::info("score " + std::to_string(balance));
    ClosePlanel();
}

void FreeCoins::ClosePlanel() {
    sceneObject().setActive(false);
}

}  // namespace lapline
