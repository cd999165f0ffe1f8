#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "gamedata/LevelData.h"

namespace lapline {

// The looks of a level's track, made from its file: what the player sees of the road, the
// fences and the finish (the land round it is Scenery.h's). Collision shapes are the level
// scene's own and do not change.
namespace track_dressing {

// A road strip (vertex pairs across the road, left then right, in driving order) as verges in
// the scenery's colour, red and white kerbs, asphalt and a dashed centre line; any other
// ground mesh in asphalt.
std::shared_ptr<Mesh> road(const LevelData::MeshPart& part, const LevelData::Scenery& look);

// A barrier on the fence's line: a wall with a band along its top in the scenery's colours,
// seen from both sides. `centerline` tells the road side from the outside.
std::shared_ptr<Mesh> fence(const LevelData::Fence& fence, const std::vector<Vec3>& centerline,
                            const LevelData::Scenery& look);

// The chequered line across the road and the gantry over it.
std::shared_ptr<Mesh> finish(const LevelData& level);

// White marks in front of each grid slot.
std::shared_ptr<Mesh> gridMarks(const LevelData& level);

// A marker for a path node (a diamond a metre across), white so its material colours it.
std::shared_ptr<Mesh> nodeMarker();

}  // namespace track_dressing
}  // namespace lapline
