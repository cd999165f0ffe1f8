#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lapline {

class FreeCoins;

// Where a rewarded video's outcome arrives: the ad mediation calls RewardMananger on RM when
// a video closes, and the pending reward is paid or dropped.
class AdRewardManager : public Component {
public:
    enum class RewardType { None = 0, FreeCoins = 1 };

    // The registered manager; a destroyed one reads as absent.
    static inline Ref<AdRewardManager> RM;

    RewardType rewardType = RewardType::None;
    Ref<FreeCoins> freeCoins;  // the panel that asked for the video

    // `Rewardstate`: the viewer earned the reward. The pending type is cleared either way.
    void RewardMananger(bool Rewardstate);
    void Rewared();
    void OnRewardedVideoSkip();

protected:
    void onCreate() override;
};

}  // namespace lapline
