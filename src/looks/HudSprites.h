#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace lapline::hud_sprites {

// Pictures of the race screen drawn in code, white on clear so an image's colour tints them.
// Each is made once and shared.

// A ring with three spokes and a hub; a gold mark at the top shows the turn.
std::shared_ptr<const Sprite> steeringWheel();
// The upper half of a dial, its centre in the middle of its bottom edge, with a tick every 18
// degrees from the right round to the left (every 20 km/h of the needle's 200).
std::shared_ptr<const Sprite> speedDial();
// A filled round dot with a dark rim: a car on the minimap.
std::shared_ptr<const Sprite> dot();

// Where the ground lies on a map picture: world x to the right, z up.
struct MapFit {
    float minX = 0, minZ = 0, width = 1, height = 1;  // the world the picture shows, metres
    // The point as fractions 0 ... 1 of the picture's width and height.
    Vec2 toMap(Vec3 p) const { return {(p.x - minX) / width, (p.z - minZ) / height}; }
};
// The box round a closed line, with `margin` of its larger side to spare all round.
MapFit fitMap(const std::vector<Vec3>& line, float margin);
// A closed line seen from above as a light band with a dark edge on clear, and a chequered
// mark across it at `finish`, facing `finishYaw` (degrees); as wide and high as the fit, 256
// pixels along its longer side. Made anew for each call.
std::shared_ptr<const Sprite> trackMap(const std::vector<Vec3>& line, const MapFit& fit,
                                       Vec3 finish, float finishYaw);

}  // namespace lapline::hud_sprites
