#pragma once

#include <functional>

namespace lapline {

// Where the race reaches the ads facade. The hook is empty until the ads facade exists; an
// empty hook does nothing, exactly as when the facade has no instance.
struct RaceServices {
    // Shows an interstitial when the ads facade is present.
    static std::function<void()> showInterstitial;

    static void interstitial() {
        if (showInterstitial)
            showInterstitial();
    }
};

}  // namespace lapline
