#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "gamedata/LevelData.h"

namespace lapline::menu_art {

// Pictures drawn by code, so nothing in the menus is a hand-made file.
std::shared_ptr<const Sprite> arrow(bool pointsRight, bool locked);
std::shared_ptr<const Sprite> padlock();
std::shared_ptr<const Sprite> coin();

// A flat cylinder standing on y = 0: the garage turntable.
std::shared_ptr<Mesh> disc(float radius, float height, int segments = 48);
// A square on y = 0 round the origin: the garage floor.
std::shared_ptr<Mesh> floor(float size);

// The level seen from above: its road on the ground of its scenery, fences and the finish
// line, fitted into a 16:9 picture. Named "level<number>".
std::shared_ptr<const Sprite> levelPicture(const LevelData& level, int number);

}  // namespace lapline::menu_art
