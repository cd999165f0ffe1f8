#pragma once

#include "engine/core/Component.h"

namespace lapline {

// Put on a screen that shows an interstitial whenever it is created.
class LevelScreenAds : public Component {
protected:
    void onCreate() override;
    void onFirstFrame() override {}
};

}  // namespace lapline
