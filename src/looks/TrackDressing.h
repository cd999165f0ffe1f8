#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "gamedata/LevelData.h"

namespace lapline {

// The looks of a level's track, made from its file: what the player sees of the road, the
// fences, the ground and the scenery. Collision shapes are the level scene's own and do not
// change.
namespace track_dressing {

// A road strip (vertex pairs across the road, left then right, in driving order) as verges,
// red and white kerbs, asphalt and a dashed centre line; any other ground mesh in asphalt.
std::shared_ptr<Mesh> road(const LevelData::MeshPart& part);

// A barrier on the fence's line: a concrete wall with a coloured band along its top, seen
// from both sides. `centerline` tells the road side from the outside.
std::shared_ptr<Mesh> fence(const LevelData::Fence& fence, const std::vector<Vec3>& centerline);

// The ground at the dead zone's top (the land the track stands above), with embankments from
// the fences down to it, and trees away from the road.
std::shared_ptr<Mesh> land(const LevelData& level);

// The chequered line across the road and the gantry over it.
std::shared_ptr<Mesh> finish(const LevelData& level);

// White marks in front of each grid slot.
std::shared_ptr<Mesh> gridMarks(const LevelData& level);

// A marker for a path node (a diamond a metre across), white so its material colours it.
std::shared_ptr<Mesh> nodeMarker();

// The height of the land: the top of the first dead zone, or just under the road; and its
// colour, which the sky carries on beyond the land's edge.
float landHeight(const LevelData& level);
Color landColor();

}  // namespace track_dressing
}  // namespace lapline
