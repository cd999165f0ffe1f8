#pragma once

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "menus/MenuUi.h"

namespace lapline {

class MainMenuScript;
class MenuCaptions;
class World;

namespace menu_ui {

// The main menu a screen is built into: its component, its canvas and its captions.
struct Menu {
    World& w;
    MainMenuScript& m;
    Transform& canvas;
    MenuCaptions& captions;
};

using Op = std::function<void(MainMenuScript&)>;

// A button whose click calls `op` on the menu.
Button& menuButton(Menu& menu, const std::string& name, Transform& parent, Place place,
                   std::string text, Op op, Color color = colors::button);

// A screen's title, at the same place on each.
TextLabel& screenTitle(World& w, Transform& screen, std::string text);

// A full-screen menu screen, hidden until its button opens it: a backdrop and a title.
SceneObject& menuScreen(Menu& menu, std::string name, std::string title);

// Where every screen leaves room for what stays up over it: the native ad card at the top
// left, the balance and the free-coins button at the top right.
inline constexpr float kTopBar = 260;  // from the top, below the free-coins button
inline constexpr float kTitleWidth = 760;

}  // namespace menu_ui
}  // namespace lapline
