#pragma once

#include "engine/math/Vec.h"

namespace lapline {

class World;

// The height in pixels of the banner the mediation asks for (anchored adaptive, across the
// bottom of the screen) on a screen of that size.
float bannerSpace(Vec2 screenSize);

// Whether the world's screens keep that space from now on: the scenes the banner may come
// on keep it before it comes, so nothing moves when it does; the others have the whole
// screen.
void keepBannerSpace(World& world, bool keep);

}  // namespace lapline
