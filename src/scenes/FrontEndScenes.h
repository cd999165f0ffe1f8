#pragma once

#include <memory>
#include <vector>

#include "gamedata/LevelData.h"
#include "menus/LevelChoiceScreen.h"
#include "scenes/LevelScene.h"

namespace lapline {

class World;

// The start scene (build index 0): splash, consent popup and the consent gate, the launch
// marks, the music object, and the services that wait for consent.
void buildStartScene(World& world);

// The main menu (build index 1): the garage of the ten cars, the level choice with one
// picture per level, the instructions and settings, the free-coins panel and the rate-us
// prompt.
void buildMainMenuScene(World& world, const LevelSet& levels, const RaceCars& cars,
                        const LevelPictures& pictures);

// Both, at build indices 0 and 1.
void registerFrontEndScenes(World& world, const LevelSet& levels,
                            std::shared_ptr<const RaceCars> cars);

}  // namespace lapline
