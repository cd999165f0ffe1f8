#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/MainMenuScript.h"
#include "gamedata/CarData.h"
#include "menus/MenuParts.h"

namespace lapline {

// Garage prices by slot: config/car_prices.json ("prices": ten numbers), else the usual.
std::array<std::int32_t, MainMenuScript::kSlots> carPrices();

// The garage: the ten cars on a turntable and the camera that glides to the shown one, and
// the screen over them: the car's name, its place among the ten and its bars, the browse
// arrows, the lock, purchase and play buttons of the slots, and the links. The menu's prices
// are set before.
void buildGarage(menu_ui::Menu& menu, const std::vector<CarData>& cars);

}  // namespace lapline
