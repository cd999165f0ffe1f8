#pragma once

#include <functional>

namespace lapline {

// Where the race reaches the ads facade. The hook asks the facade for an interstitial when
// its instance is present, and does nothing otherwise; tests may put their own in its place.
struct RaceServices {
    static std::function<void()> showInterstitial;

    static void interstitial() {
        if (showInterstitial)
            showInterstitial();
    }
};

}  // namespace lapline
