#pragma once

#include "gamedata/LevelData.h"

namespace lapline {

class World;

// Dresses a built level scene for the eye: the track's road, fences, land, finish gantry and
// grid marks from the level file (all static, merged by the renderer); every car's model from
// its CarIdentity and the marks its tyres leave when they skid; the sun, the sky and haze; the
// chase camera on the "Main Camera"; and the path nodes as markers in their colours, shown while
// the key "n" toggles them on. Only a world that draws (one with a RenderSystem as its scene is
// built) is dressed, so a headless race pays nothing for looks. The screenshot tool goes on the
// "Main Camera" either way. Nothing here changes how the race runs.
void addRaceVisuals(World& world, const LevelData& level);

}  // namespace lapline
