#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace lapline::hud_sprites {

// Pictures of the race screen drawn in code, white on clear so an image's colour tints them.
// Each is made once and shared.

// A ring with three spokes and a hub; a gold mark at the top shows the turn.
std::shared_ptr<const Sprite> steeringWheel();
// The upper half of a dial, its centre in the middle of the picture, with a tick every 18
// degrees from the right round to the left (every 20 km/h of the needle's 200).
std::shared_ptr<const Sprite> speedDial();

}  // namespace lapline::hud_sprites
