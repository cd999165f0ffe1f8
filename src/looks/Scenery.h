#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "gamedata/LevelData.h"

// The land round a level's track, as its file's scenery names it: the ground, the banks from
// the fences down to it, and its trees, rocks or palms away from the road.
namespace lapline::track_dressing {

// The ground at the dead zone's top (the land the track stands above), with embankments from
// the fences down to it, and the scenery's plants away from the road.
std::shared_ptr<Mesh> land(const LevelData& level);

// The height of the land: the top of the first dead zone, or just under the road. Beyond the
// land's edge the sky carries the scenery's `beyond` colour on at that height.
float landHeight(const LevelData& level);

}  // namespace lapline::track_dressing
