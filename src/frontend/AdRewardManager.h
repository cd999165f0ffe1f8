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

    // The ad mediation's word that the viewer has earned the reward, before the video closes:
    // the coins are kept pending in the store, so quitting before the close loses nothing.
    void RewardEarned();
    // `Rewardstate`: the viewer earned the reward. The pending type is cleared either way.
    void RewardMananger(bool Rewardstate);
    void Rewared();
    void OnRewardedVideoSkip();

protected:
    void onCreate() override;
    // A reward earned and not yet paid (quit while the video is up) is paid now.
    void onAppQuit() override;
};

}  // namespace lapline
