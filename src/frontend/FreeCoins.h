#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

namespace lapline {

// The free-coins panel: a rewarded video pays 500 coins.
class FreeCoins : public Component {
public:
    static constexpr int kReward = 500;

    Ref<TextLabel> coins;  // the balance after a reward

    // The watch button: asks the ads facade for a rewarded video, the reward pending in
    // AdRewardManager::RM. In the authoring tool it pays at once.
    void PlayVideo();
    void FreeCoinReward();
    void ClosePlanel();
};

}  // namespace lapline
