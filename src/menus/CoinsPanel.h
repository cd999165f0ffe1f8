#pragma once

#include "menus/MenuParts.h"

namespace lapline {

// The coin balance and the free-coins video button, up on every screen of the menu at its top
// right, and the free-coins panel the button opens over everything.
void buildCoinsAndFreeCoins(menu_ui::Menu& menu);

}  // namespace lapline
