#pragma once

#include "engine/core/Transform.h"
#include "menus/MenuParts.h"

namespace lapline {

// The player's settings, in a column at the right of the screen: the steering mode (the
// chosen one stands out) and the music and sound-effect volumes, kept in the store.
void buildSettingsControls(menu_ui::Menu& menu, Transform& screen);

// The column: its right edge in from the screen's, its width, and how far down from the top
// its last row reaches.
inline constexpr float kSettingsRight = -60;
inline constexpr float kSettingsWidth = 740;
inline constexpr float kSettingsBottom = menu_ui::kTopBar + 365;

}  // namespace lapline
