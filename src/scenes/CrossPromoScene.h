#pragma once

#include "engine/math/Vec.h"

namespace TovarnSDKSlim {
class SetNativeAd;
}

namespace lapline {

class SceneObject;
class Transform;
class World;

// Where a native-ad panel sits on its canvas: anchored at a corner of it.
struct NativeAdPlacement {
    Vec2 anchor{0, 0};    // fraction of the canvas (0, 0 bottom left)
    Vec2 offset{24, 24};  // from the anchor to the panel's corner, inward
    Vec2 size{420, 132};
};

// A native-ad panel on a canvas: the maker's app icon and name on a card, a tap opens its
// store page. Hidden until an icon ad has been filled in.
TovarnSDKSlim::SetNativeAd& addNativeAdPanel(World& world, Transform& canvas,
                                             const NativeAdPlacement& placement = {});

// The race's panels, on the end menu and the pause panel so none shows while the player
// drives: at the bottom in the middle, below the pause panel's window (the end menu's layout
// gives its card a place in its window). Each takes a fresh icon ad when its menu opens.
void addRaceNativeAds(World& world, SceneObject& endMenu, SceneObject& pausePanel);

}  // namespace lapline
