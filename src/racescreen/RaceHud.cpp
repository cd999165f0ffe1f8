#include "racescreen/RaceHud.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"
#include "engine/vehicle/OnScreenControls.h"
#include "looks/HudSprites.h"

namespace lapline {

namespace {

constexpr Color kPanel{0.08f, 0.1f, 0.16f, 0.92f};
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kButton{0.16f, 0.22f, 0.36f, 0.95f};
constexpr Color kArrow{0.15f, 0.15f, 0.2f, 0.6f};
constexpr Color kAccelerate{0.12f, 0.55f, 0.22f, 0.75f};
constexpr Color kBrake{0.65f, 0.13f, 0.12f, 0.75f};
constexpr Color kText = Color::white();
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};

void stretch(SceneObject& o) {
    RectTransform& rt = placeAt(o, {0, 0}, {0, 0}, {0, 0});
    rt.anchorMax = {1, 1};
}

SceneObject* child(SceneObject& parent, std::string_view name) {
    Transform* t = parent.transform().find(name);
    if (!t)
        log::warning("RaceHud: no " + std::string(name) + " under " + parent.name());
    return t ? &t->sceneObject() : nullptr;
}

constexpr Color kTextShadow{0, 0, 0, 0.6f};

void style(TextLabel& label, int fontSize, TextAlignment alignment, Color color,
           FontWeight weight) {
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.setColor(color);
    label.weight = weight;
    label.shadow = kTextShadow;
}

TextLabel& caption(World& w, SceneObject& parent, std::string name, std::string text, int fontSize,
                   TextAlignment alignment = TextAlignment::MiddleCenter,
                   FontWeight weight = FontWeight::Bold) {
    auto& label = w.createObject(std::move(name), parent.transform()).addComponent<TextLabel>();
    label.setText(std::move(text));
    style(label, fontSize, alignment, kText, weight);
    return label;
}

void styleLabel(SceneObject* o, int fontSize, TextAlignment alignment, Color color = kText,
                FontWeight weight = FontWeight::Bold) {
    if (!o)
        return;
    if (auto* label = o->getComponent<TextLabel>())
        style(*label, fontSize, alignment, color, weight);
}

// A button's face and its caption, which fills it.
void styleButton(World& w, SceneObject* o, Color face, std::string text, int fontSize) {
    if (!o)
        return;
    if (!o->getComponent<Image>())
        o->addComponent<Image>().color = face;
    caption(w, *o, "Label", std::move(text), fontSize);
}

// A full-screen shade that keeps pointers off what lies below, and a panel in the middle.
SceneObject& modalPanel(World& w, SceneObject& canvas, Vec2 size) {
    auto& shade = canvas.addComponent<Image>();
    shade.color = kShade;
    shade.blocksPointer = true;
    SceneObject& panel = w.createObject("Panel", canvas.transform());
    panel.transform().setSiblingIndex(0);  // drawn below the labels and buttons
    placeAt(panel, {0.5f, 0.5f}, {0, 0}, size);
    panel.addComponent<Image>().color = kPanel;
    return panel;
}

// Shows the on-screen controls of the stored control mode: arrows (0), none but the pedals
// (1, tilt), or the wheel (2). Any other value leaves the car steering by buttons.
class ControlModeLayout : public Component {
public:
    Ref<SceneObject> arrows;
    Ref<SceneObject> wheel;

protected:
    void onEnable() override {
        const int mode = prefs::getInt("ControlSettings", 0);
        if (arrows)
            arrows->setActive(mode != 1 && mode != 2);
        if (wheel)
            wheel->setActive(mode == 2);
    }
};

// Esc, P or the gamepad's Start press the pause button, or the resume button while paused,
// where a finger could press it: not while the end menu covers it.
class PauseKeys : public Component {
public:
    Ref<Button> pause;
    Ref<Button> resume;
    Ref<SceneObject> pausePanel;

protected:
    void onFrame() override {
        const Input* input = Input::of(world());
        if (!input ||
            !(input->keyDown("escape") || input->keyDown("p") || input->keyDown("pad_start")))
            return;
        const Vec2 screen{static_cast<float>(input->screenWidth()),
                          static_cast<float>(input->screenHeight())};
        Button* button = pausePanel && pausePanel->activeInHierarchy() ? resume.get() : pause.get();
        if (button && ui_layout::hitTest(
                          world(), ui_layout::screenRect(button->sceneObject(), screen).center(),
                          screen) == &button->sceneObject())
            button->click();
    }
};

void bindHold(Button& button, bool OnScreenControls::*flag, OnScreenControls& controls) {
    button.onPress.addListener([&controls, flag] { controls.*flag = true; });
    button.onRelease.addListener([&controls, flag] { controls.*flag = false; });
}

void layOutRaceCanvas(World& w, SceneObject& canvas) {
    struct Label {
        const char* name;
        Vec2 corner, at, size;
        int fontSize;
        TextAlignment alignment;
        Color color = kText;
    };
    using enum TextAlignment;
    const Label labels[] = {
        {"PositionText", {0, 1}, {40, -24}, {360, 100}, 72, UpperLeft},
        {"LapsText", {0, 1}, {40, -128}, {360, 64}, 44, UpperLeft},
        {"TimeText", {0.5f, 1}, {0, -30}, {420, 70}, 48, UpperCenter},
        {"CoinsText", {1, 1}, {-176, -36}, {320, 64}, 44, UpperRight, kGold},
    };
    for (const Label& l : labels) {
        if (SceneObject* o = child(canvas, l.name)) {
            placeAt(*o, l.corner, l.at, l.size);
            styleLabel(o, l.fontSize, l.alignment, l.color);
        }
    }
    if (SceneObject* pause = child(canvas, "PauseButton")) {
        placeAt(*pause, {1, 1}, {-32, -28}, {120, 120});
        styleButton(w, pause, kButton, "II", 56);
    }
    if (SceneObject* meter = child(canvas, "SpeedMeter")) {
        // Above the pedals, clear of the player's car in the middle of the screen.
        placeAt(*meter, {1, 0}, {-30, 350}, {240, 240});
        auto& dial = meter->addComponent<Image>();
        dial.sprite = hud_sprites::speedDial();
        dial.color = {1, 1, 1, 0.9f};
        if (SceneObject* needle = child(*meter, "Needle")) {
            // A bar from the dial's centre; the meter turns it.
            RectTransform& rt = placeAt(*needle, {0.5f, 0.5f}, {0, 0}, {96, 10});
            rt.pivot = {0, 0.5f};
            needle->addComponent<Image>().color = {1.0f, 0.35f, 0.1f, 1};
        }
    }
}

void layOutControls(World& w, SceneObject& canvas) {
    OnScreenControls& controls = OnScreenControls::of(w);
    // The arrows sit together, so the control mode shows or hides them at once.
    SceneObject& arrows = w.createObject("Arrows", canvas.transform());
    stretch(arrows);
    auto hold = [&](const char* name, Transform& parent, Vec2 corner, Vec2 at, Vec2 size,
                    Color face, const char* text, bool OnScreenControls::*flag) {
        SceneObject* o = child(canvas, name);
        if (!o)
            return;
        o->transform().setParent(&parent, false);
        placeAt(*o, corner, at, size);
        styleButton(w, o, face, text, 52);
        bindHold(*o->getComponent<Button>(), flag, controls);
    };
    hold("SteerLeft", arrows.transform(), {0, 0}, {40, 40}, {220, 220}, kArrow, "\u25C0",
         &OnScreenControls::left);
    hold("SteerRight", arrows.transform(), {0, 0}, {290, 40}, {220, 220}, kArrow, "\u25B6",
         &OnScreenControls::right);
    hold("Brake", canvas.transform(), {1, 0}, {-300, 40}, {220, 200}, kBrake, "BRAKE",
         &OnScreenControls::brake);
    hold("Accelerate", canvas.transform(), {1, 0}, {-40, 40}, {220, 280}, kAccelerate, "GAS",
         &OnScreenControls::accelerate);

    SceneObject& wheelObject = w.createObject("SteeringWheel", canvas.transform());
    // Turned about its centre.
    placeAt(wheelObject, {0, 0}, {250, 250}, {420, 420}).pivot = {0.5f, 0.5f};
    auto& face = wheelObject.addComponent<Image>();
    face.sprite = hud_sprites::steeringWheel();
    face.color = {0.9f, 0.9f, 0.95f, 0.85f};
    auto& wheel = wheelObject.addComponent<SteeringWheel>();
    wheel.onValueChanged.addListener([&controls](float v) { controls.steeringWheel = v; });

    auto& mode = canvas.addComponent<ControlModeLayout>();
    mode.arrows = &arrows;
    mode.wheel = &wheelObject;
}

void layOutEndMenu(World& w, SceneObject& menu) {
    modalPanel(w, menu, {1000, 680});
    placeAt(caption(w, menu, "Title", "RACE OVER", 72).sceneObject(), {0.5f, 0.5f}, {0, 250},
            {800, 100});
    const char* rows[][2] = {
        {"Position", "PositionValue"}, {"Time", "TimeValue"}, {"Coins", "CashValue"}};
    for (int k = 0; k < 3; ++k) {
        const float y = 130.0f - 100.0f * k;
        TextLabel& name = caption(w, menu, std::string(rows[k][0]) + "Caption", rows[k][0], 48,
                                  TextAlignment::MiddleLeft, FontWeight::Regular);
        placeAt(name.sceneObject(), {0.5f, 0.5f}, {-180, y}, {360, 80});
        if (SceneObject* value = child(menu, rows[k][1])) {
            placeAt(*value, {0.5f, 0.5f}, {200, y}, {360, 80});
            styleLabel(value, 56, TextAlignment::MiddleLeft, k == 2 ? kGold : kText);
        }
    }
    const char* buttons[][2] = {{"RestartButton", "RESTART"},
                                {"MainMenuButton", "MAIN MENU"},
                                {"NextLevelButton", "NEXT LEVEL"}};
    for (int k = 0; k < 3; ++k) {
        if (SceneObject* b = child(menu, buttons[k][0])) {
            placeAt(*b, {0.5f, 0.5f}, {-310.0f + 310.0f * k, -240}, {290, 110});
            styleButton(w, b, kButton, buttons[k][1], 40);
        }
    }
}

void layOutPausePanel(World& w, SceneObject& pause) {
    modalPanel(w, pause, {700, 720});
    placeAt(caption(w, pause, "Title", "PAUSED", 80).sceneObject(), {0.5f, 0.5f}, {0, 250},
            {600, 110});
    const char* buttons[][2] = {
        {"ResumeButton", "RESUME"}, {"RestartButton", "RESTART"}, {"MainMenuButton", "MAIN MENU"}};
    for (int k = 0; k < 3; ++k) {
        if (SceneObject* b = child(pause, buttons[k][0])) {
            placeAt(*b, {0.5f, 0.5f}, {0, 90.0f - 150.0f * k}, {460, 120});
            styleButton(w, b, kButton, buttons[k][1], 48);
        }
    }
}

SceneObject* root(World& w, std::string_view name) {
    for (SceneObject* o : w.rootObjects())
        if (o->name() == name)
            return o;
    log::warning("RaceHud: the scene has no " + std::string(name));
    return nullptr;
}

}  // namespace

void buildRaceHud(World& w) {
    PointerRouter::of(w);
    SceneObject* race = root(w, "RaceCanvas");
    SceneObject* controls = root(w, "ControlsCanvas");
    SceneObject* endMenu = root(w, "EndMenu");
    SceneObject* pause = root(w, "PausePanel");
    if (race)
        layOutRaceCanvas(w, *race);
    if (controls)
        layOutControls(w, *controls);
    if (endMenu)
        layOutEndMenu(w, *endMenu);
    if (pause)
        layOutPausePanel(w, *pause);

    if (race && pause) {
        auto& keys = race->addComponent<PauseKeys>();
        if (SceneObject* b = child(*race, "PauseButton"))
            keys.pause = b->getComponent<Button>();
        if (SceneObject* b = child(*pause, "ResumeButton"))
            keys.resume = b->getComponent<Button>();
        keys.pausePanel = pause;
    }
}

}  // namespace lapline
