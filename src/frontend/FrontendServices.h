#pragma once

#include <functional>

namespace lapline {

// The three calls the menus make on the ads facade.
class MenuAds {
public:
    virtual ~MenuAds() = default;
    virtual void ShowInterstitial() = 0;
    virtual bool HasRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
};

// Where the front end reaches the ads facade's `instance`. The hook is empty until the ads
// facade exists; an empty hook, or one that returns nullptr, reads as a facade with no
// instance, and every placement skips its ad.
struct FrontendServices {
    static std::function<MenuAds*()> adsInstance;

    // Asked again before every call, as the facade may come or go between frames.
    static MenuAds* ads() { return adsInstance ? adsInstance() : nullptr; }
};

}  // namespace lapline
