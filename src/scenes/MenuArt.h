#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "scenes/LevelData.h"

namespace lapline::menu_art {

// Pictures drawn by code, so nothing in the menus is a hand-made file.
std::shared_ptr<const Sprite> arrow(bool pointsRight, bool locked);
std::shared_ptr<const Sprite> padlock();
std::shared_ptr<const Sprite> coin();

// The level seen from above: its road on grass, fences and the finish line, fitted into a
// 16:9 picture. Named "level<number>".
std::shared_ptr<const Sprite> levelPicture(const LevelData& level, int number);

}  // namespace lapline::menu_art
