#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"
#include "gamedata/LevelData.h"

namespace lapline {
class InputSource;
class World;
}  // namespace lapline

namespace lapline::app {

// The shipped levels with the asked-for one (if any: 0 asks for none) loaded for sure;
// empty, with a one-line reason in *error, when that level's file does not load.
bool loadLevels(int level, LevelSet& levels, std::string* error);

// Sets a world up the way a launch does: input from `source` at `screen` size, the scenes
// registered, the start scene loaded (the process-wide managers), then the level's scene.
void startLevel(World& world, const LevelSet& levels, int level,
                std::shared_ptr<InputSource> source, PixelSize screen);
// The same for any scene: the start scene, then the scene of that build index if it is
// another one (entered as the splash or a level button would enter it).
void startScene(World& world, const LevelSet& levels, int buildIndex,
                std::shared_ptr<InputSource> source, PixelSize screen);

}  // namespace lapline::app
