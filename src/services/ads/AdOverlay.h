#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec.h"
#include "services/ads/AdTypes.h"

namespace lapline {
class SceneObject;
struct Sprite;
class World;
}  // namespace lapline

namespace lapline::services::ads {

class Ad;

// A creative's picture (a file of the application data folder, "ads/banner.png"), decoded
// from its file for each use; nothing when it cannot be read. Prefetching reads the file on a
// worker thread, as a network fetches an ad's creative while the ad loads.
void prefetchCreative(const std::string& creative);
std::shared_ptr<const Sprite> creativeSprite(const std::string& creative);

// Where the parts of a full-screen ad sit on a screen of that size, in pixels from the
// bottom left. One place for both what is drawn and what a tap hits.
struct FullScreenLayout {
    Rect screen, closeButton, progressBar, label;
    static FullScreenLayout of(Vec2 screenSize);
};

// The scene objects of a full-screen test ad: its picture over the whole screen on the
// topmost canvas, a "Test ad" label, the close button (a countdown until it is offered) and,
// for a video, a progress bar. They survive scene loads while the ad is up. Their names
// ("TestAd", "TestAdClose", ...) are the game's no other object uses, so a script can tap them.
class AdOverlay {
public:
    static constexpr int kSortingOrder = 32000;

    void open(World& world, const Ad& ad, const std::string& creative, Vec2 screenSize);
    // `progress` in [0, 1] for a video, < 0 for none.
    void update(bool closeOffered, float closeIn, float progress);
    void close();
    bool isOpen() const;
    SceneObject* root() const;

private:
    Ref<SceneObject> root_, close_, countdown_, progress_;
    Vec2 screen_;
};

// The banner on the screen: its picture at the bottom (or top) at the banner's size.
class BannerOverlay {
public:
    static constexpr int kSortingOrder = 31000;

    void show(World& world, AdSize size, AdPosition position, float density,
              const std::string& creative, Vec2 screenSize);
    void hide();
    SceneObject* root() const;
    // Pixels from the bottom left.
    static Rect placement(AdSize size, AdPosition position, float density, Vec2 screenSize);

private:
    Ref<SceneObject> root_;
};

}  // namespace lapline::services::ads
