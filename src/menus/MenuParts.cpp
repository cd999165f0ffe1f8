#include "menus/MenuParts.h"

#include "frontend/MainMenuScript.h"

namespace lapline::menu_ui {

Button& menuButton(Menu& menu, const std::string& name, Transform& parent, Place place,
                   std::string text, Op op, Color color) {
    Button& b = button(menu.w, name, parent, place, std::move(text), color);
    callOnClick(b, menu.m, std::move(op));
    return b;
}

TextLabel& screenTitle(World& w, Transform& screen, std::string text) {
    TextLabel& title = label(w, "Title", screen, {{0.5f, 1}, {0, -30}, {kTitleWidth, 100}},
                             std::move(text), 80, colors::gold);
    title.shadow = colors::shadow;  // the garage's is over the sky
    return title;
}

SceneObject& menuScreen(Menu& menu, std::string name, std::string title) {
    SceneObject& screen = hidden(fill(menu.w, std::move(name), menu.canvas));
    backdrop(menu.w, "Background", screen.transform(), colors::panel);
    screenTitle(menu.w, screen.transform(), std::move(title));
    return screen;
}

}  // namespace lapline::menu_ui
