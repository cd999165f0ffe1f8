#include "frontend/AdRewardManager.h"

#include "frontend/Coins.h"
#include "frontend/FreeCoins.h"

namespace lapline {

void AdRewardManager::onCreate() {
    if (!RM)
        RM = this;
}

void AdRewardManager::RewardEarned() {
    if (rewardType == RewardType::FreeCoins && freeCoins)
        coins::holdEarnedReward(FreeCoins::kReward);
}

void AdRewardManager::onAppQuit() {
    if (coins::held() > 0)
        coins::payPendingRewards();
}

void AdRewardManager::RewardMananger(bool Rewardstate) {
    if (Rewardstate)
        Rewared();
    else
        OnRewardedVideoSkip();
    rewardType = RewardType::None;
}

void AdRewardManager::Rewared() {
    if (rewardType == RewardType::FreeCoins && freeCoins)
        freeCoins->FreeCoinReward();
}

void AdRewardManager::OnRewardedVideoSkip() {
    if (rewardType == RewardType::FreeCoins && freeCoins)
        freeCoins->ClosePlanel();
}

}  // namespace lapline
