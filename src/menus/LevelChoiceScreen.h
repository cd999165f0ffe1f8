#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "gamedata/LevelData.h"
#include "menus/MenuParts.h"

namespace lapline {

// One picture a level, drawn from the level itself, in level order.
using LevelPictures = std::vector<std::shared_ptr<const Sprite>>;
LevelPictures levelPictures(const LevelSet& levels);

// "Level 1: Oval - 3 laps of 1.2 km": what the level choice says under the picture.
std::string levelSummary(int number, const LevelData& level);

// The level choice: the level's picture between its arrows, its name and length, its best
// finish so far, then one button a level, each locked until the level before it was
// finished and saying so, and the way back to the garage.
void buildLevelChoice(menu_ui::Menu& menu, const LevelSet& levels, const LevelPictures& pictures);

}  // namespace lapline
