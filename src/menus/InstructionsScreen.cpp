#include "menus/InstructionsScreen.h"

#include <string>

#include "engine/core/World.h"
#include "engine/input/MotionSensor.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuCaptions.h"
#include "menus/SettingsControls.h"

namespace lapline {

using namespace menu_ui;

namespace {

constexpr char kRules[] =
    "Race round the track and finish first: a win pays 1000 coins, any other place 400. "
    "Coins buy faster cars in the garage. Finish a level to open the next.";

// The left column: from the screen's left edge, its width and its columns.
constexpr float kLeft = 60;
constexpr float kWidth = 860;
constexpr float kColumns[] = {200, 220, 220, 220};
constexpr float kRow = 50;

// What does what, on the screen, on the keyboard and on a game controller.
constexpr const char* kControls[][4] = {
    {"", "ON SCREEN", "KEYBOARD", "CONTROLLER"},
    {"Accelerate", "GAS", "\u2191  W", "RT  A"},
    {"Brake", "BRAKE", "\u2193  S", "LT  X"},
    {"Steer", "\u25C0 \u25B6  wheel", "\u2190 \u2192  A D", "stick  d-pad"},
    {"Pause", "II", "Esc  P", "Start"},
};

void controlsTable(Menu& menu, Transform& s, float top) {
    for (size_t row = 0; row < std::size(kControls); ++row) {
        float x = kLeft;
        for (size_t column = 0; column < std::size(kColumns); ++column) {
            const char* text = kControls[row][column];
            const std::string name = "Controls" + std::to_string(row) + std::to_string(column);
            TextLabel& l = label(
                menu.w, name, s,
                {{0, 1}, {x, -top - kRow * static_cast<float>(row)}, {kColumns[column], kRow}},
                text, row == 0 ? 26 : 30, row == 0 ? colors::gold : colors::text);
            l.alignment = TextAlignment::MiddleLeft;
            if (row == 0 || column == 0)
                l.weight = FontWeight::Bold;
            x += kColumns[column];
        }
    }
}

}  // namespace

void buildInstructions(Menu& menu) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& screen = menuScreen(menu, "instructionScreen", "HOW TO PLAY");
    Transform& s = screen.transform();
    m.instructionScreen = &screen;
    TextLabel& rules = label(w, "Body", s, {{0, 1}, {kLeft, -185}, {kWidth, 200}}, kRules, 34);
    rules.alignment = TextAlignment::UpperLeft;
    controlsTable(menu, s, 405);
    buildSettingsControls(menu, s);
    // Under the settings, shown in tilt mode where the browser lets a page read the motion
    // sensor only once asked.
    SceneObject& allow =
        menuButton(menu, "MotionPermission", s,
                   {{1, 1}, {kSettingsRight, -kSettingsBottom - 35}, {kSettingsWidth, 100}},
                   "ALLOW MOTION SENSOR", [](MainMenuScript&) { motion_sensor::askPermission(); })
            .sceneObject();
    allow.setActive(false);
    menu.captions.motionPermission = &allow;
    menuButton(
        menu, "SetSelectedLevel", s, {{0, 0}, {40, 30}, {420, 100}}, "BACK",
        [](MainMenuScript& x) { x.SetSelectedLevel(); }, colors::quiet);
}

}  // namespace lapline
