#include "menus/LevelChoiceScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuCaptions.h"
#include "looks/MenuArt.h"
#include "menus/LevelChoiceDisplay.h"

namespace lapline {

using namespace menu_ui;

namespace {

// Once round the path the cars follow.
float lapLength(const LevelData& level) {
    const auto& nodes = level.waypoints;
    float length = 0;
    for (size_t k = 0; k < nodes.size(); ++k)
        length += (nodes[(k + 1) % nodes.size()] - nodes[k]).length();
    return length;
}

void arrows(Menu& menu, Transform& s) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    Button& left = menuButton(
        menu, "LeftArrowOnLevelPressed", s, {{0.5f, 1}, {-420, -261}, {120, 120}}, "",
        [](MainMenuScript& x) { x.LeftArrowOnLevelPressed(); }, Color::clear());
    image(w, "Arrow", left.sceneObject().transform(), {{0.5f, 0.5f}, {0, 0}, {100, 100}},
          Color::white())
        .sprite = menu_art::arrow(false, false);
    Button& right = menuButton(
        menu, "RightArrowOnLevelPressed", s, {{0.5f, 1}, {420, -261}, {120, 120}}, "",
        [](MainMenuScript& x) { x.RightArrowOnLevelPressed(); }, Color::clear());
    Image& arrow = image(w, "rightArrowLevelSelection", right.sceneObject().transform(),
                         {{0.5f, 0.5f}, {0, 0}, {100, 100}}, Color::white());
    arrow.sprite = menu_art::arrow(true, false);
    m.rightArrowLevelSelection = &arrow;
    m.rightArrowSpriteReplacement = menu_art::arrow(true, true);
}

// One button a level, locked until the level before it is finished, and under each what
// opens it.
void levelButtons(Menu& menu, Transform& s, const LevelSet& levels, LevelChoiceDisplay& display) {
    World& w = menu.w;
    constexpr float kSpacing = 300;
    float x = -kSpacing * static_cast<float>(levels.size() - 1) / 2;
    for (const auto& [number, level] : levels) {
        const std::string name = "Level" + std::to_string(number);
        Button& b = button(w, name, s, {{0.5f, 1}, {x, -670}, {140, 140}}, "", colors::quiet);
        b.interactable = false;
        SceneObject& o = b.sceneObject();
        auto& selection = o.addComponent<LevelSelection>();
        selection.levelNumber = number;
        Image& padlock =
            image(w, "Lock", o.transform(), {{0.5f, 0.5f}, {0, 0}, {90, 90}}, Color::white());
        padlock.sprite = menu_art::padlock();
        selection.lockImage = &padlock;
        // The button's own "Text" child shows the number once it opens.
        selection.levelText = o.transform().find("Text")->sceneObject().getComponent<TextLabel>();
        selection.levelText->fontSize = 64;
        hidden(selection.levelText->sceneObject());
        callOnClick(b, selection, &LevelSelection::LevelChange);
        // One line: it fits, though an average letter's width says it would not.
        TextLabel& opens = label(w, name + "Lock", s, {{0.5f, 1}, {x, -815}, {290, 40}}, "", 24);
        opens.setText(LevelChoiceDisplay::lockText(number));
        opens.setColor({0.75f, 0.8f, 0.9f, 1});
        display.locks.push_back({&b, &hidden(opens.sceneObject())});
        x += kSpacing;
    }
}

}  // namespace

LevelPictures levelPictures(const LevelSet& levels) {
    LevelPictures pictures;
    for (const auto& [number, level] : levels)
        pictures.push_back(menu_art::levelPicture(level, number));
    return pictures;
}

std::string levelSummary(int number, const LevelData& level) {
    char length[32];
    std::snprintf(length, sizeof length, "%.1f km", static_cast<double>(lapLength(level)) / 1000);
    const std::int32_t laps = level.numberOfLaps;
    return "Level " + std::to_string(number) + ": " + level.name + " \u00b7 " +
           std::to_string(laps) + (laps == 1 ? " lap of " : " laps of ") + length;
}

void buildLevelChoice(Menu& menu, const LevelSet& levels, const LevelPictures& pictures) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& screen = menuScreen(menu, "levelSelectionScreen", "CHOOSE A LEVEL");
    Transform& s = screen.transform();
    m.levelSelectionScreen = &screen;

    Image& picture =
        image(w, "levelScreenPlaceholder", s, {{0.5f, 1}, {0, -150}, {608, 342}}, Color::white());
    m.levelScreenPlaceholder = &picture;
    for (const auto& p : pictures)
        m.levelScreens.push_back(p);
    if (!pictures.empty())
        picture.sprite = pictures.front();
    arrows(menu, s);

    auto& display = screen.addComponent<LevelChoiceDisplay>();
    display.menu = &m;
    menu.captions.levelName = &label(w, "LevelName", s, {{0.5f, 1}, {0, -505}, {1000, 56}}, "", 44);
    for (const auto& [number, level] : levels) {
        menu.captions.levelNames.push_back(levelSummary(number, level));
        display.levelNumbers.push_back(number);
    }
    display.best = &label(w, "BestFinish", s, {{0.5f, 1}, {0, -562}, {1000, 48}}, "", 36);
    display.best->setColor({0.75f, 0.8f, 0.9f, 1});
    display.arrowNote =
        &label(w, "ArrowNote", s, {{0.5f, 1}, {0, -612}, {1000, 44}}, "", 32, colors::gold);
    hidden(display.arrowNote->sceneObject());
    levelButtons(menu, s, levels, display);

    menuButton(
        menu, "SetSelectedLevel", s, {{0, 0}, {40, 30}, {460, 100}}, "BACK TO GARAGE",
        [](MainMenuScript& x) { x.SetSelectedLevel(); }, colors::quiet);
}

}  // namespace lapline
