#pragma once

#include "menus/MenuParts.h"

namespace lapline {

// How to play: the rules, the controls on the screen, the keyboard and a game controller
// side by side, and the settings (steering mode, volumes).
void buildInstructions(menu_ui::Menu& menu);

}  // namespace lapline
