#pragma once

#include "engine/core/Transform.h"
#include "menus/MenuParts.h"

namespace lapline {

// The player's settings, in a column at the right of the screen: the steering mode (the
// chosen one stands out) and the music and sound-effect volumes, kept in the store.
void buildSettingsControls(menu_ui::Menu& menu, Transform& screen);

}  // namespace lapline
