#include "racescreen/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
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
#include "race/GameManager.h"
#include "race/PositionManager.h"
#include "racescreen/EndMenu.h"
#include "racescreen/HudStyle.h"
#include "racescreen/Minimap.h"
#include "racescreen/RaceBanners.h"
#include "racescreen/RaceProgress.h"
#include "racescreen/RaceReadouts.h"

namespace lapline {

using namespace hud_style;
using enum TextAlignment;

namespace {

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

// The speed dial, in reference units: its radius, where its needle starts and ends from the
// centre (a little past the rim, against the sky), and its numbers' boxes and the radius of
// their middles. Every box lies inside the circle the needle starts on.
constexpr float kDialRadius = 110, kNeedleFrom = 94, kNeedleTo = 114, kMarkRadius = 70;
constexpr Vec2 kMark{42, 20};

// Pictures drawn in code take a while; a world that draws nothing (a headless race) gets none.
bool drawn(World& w) {
    return w.system<RenderSystem>() != nullptr;
}

void bindHold(Button& button, bool OnScreenControls::*flag, OnScreenControls& controls) {
    button.onPress.addListener([&controls, flag] { controls.*flag = true; });
    button.onRelease.addListener([&controls, flag] { controls.*flag = false; });
}

void layOutSpeedMeter(World& w, SceneObject& meter, RaceReadouts& readouts) {
    // Under the pause button, in the sky: clear of the cars and of the pedals. The dial is the
    // upper half of a circle whose centre, where the needle turns, is its bottom edge's middle.
    placeAt(meter, {1, 1}, {-30, -160}, {2 * kDialRadius, kDialRadius});
    auto& dial = meter.addComponent<Image>();
    if (drawn(w))
        dial.sprite = hud_sprites::speedDial();
    dial.color = {1, 1, 1, 0.9f};
    constexpr Vec2 kCentre{0.5f, 0};
    if (SceneObject* needle = child(meter, "Needle")) {
        // A pointer on the rim's ticks, turned about the dial's centre: the numbers lie inside
        // the circle it turns on, so it never covers one.
        constexpr Vec2 kSize{kNeedleTo - kNeedleFrom, 14};
        RectTransform& rt = placeAt(*needle, kCentre, {0, 0}, kSize);
        rt.pivot = {-kNeedleFrom / kSize.x, 0.5f};
        needle->addComponent<Image>().color = {1.0f, 0.35f, 0.1f, 1};
    }
    // km/h on the face, where the needle points at them: 0 to the right, 200 to the left; 0
    // and 200 stand on the dial's lower edge.
    for (int kmh = 0; kmh <= 200; kmh += 40) {
        const float a = static_cast<float>(kmh) / 200.0f * 180.0f * kDegToRad;
        const Vec2 at{std::cos(a) * kMarkRadius,
                      std::max(std::sin(a) * kMarkRadius, kMark.y / 2 + 2) - kMark.y / 2};
        TextLabel& mark = captionAt(w, meter, "Mark" + std::to_string(kmh), kCentre, at, kMark, 20,
                                    MiddleCenter, FontWeight::Regular);
        mark.setText(std::to_string(kmh));
        mark.shadow = Color::clear();  // on the dial's own shade
    }
    captionAt(w, meter, "SpeedUnit", kCentre, {0, 4}, {64, 24}, 20, MiddleCenter,
              FontWeight::Regular)
        .setText("km/h");
    // Under the centre.
    readouts.speed =
        &captionAt(w, meter, "SpeedValue", kCentre, {0, -52}, {150, 50}, 44, MiddleCenter);
}

void layOutRaceCanvas(World& w, SceneObject& canvas, RaceProgress& progress,
                      const LevelData& level) {
    struct Label {
        const char* name;
        Vec2 corner, at, size;
        int fontSize;
        TextAlignment alignment;
        Color color = kText;
    };
    // Text in few sizes and weights, each a glyph atlas of its own, and drawn grouped by them
    // (see the order below): every change of atlas or picture is a draw of its own.
    const Label labels[] = {
        {"PositionText", {0, 1}, {40, -24}, {360, 100}, 72, UpperLeft},
        {"LapsText", {0, 1}, {108, -128}, {270, 64}, 44, UpperLeft},
        {"TimeText", {0.5f, 1}, {0, -30}, {420, 70}, 44, UpperCenter},
        {"CoinsText", {1, 1}, {-176, -36}, {320, 64}, 44, UpperRight, kGold},
    };
    for (const Label& l : labels) {
        if (SceneObject* o = child(canvas, l.name)) {
            placeAt(*o, l.corner, l.at, l.size);
            styleLabel(o, l.fontSize, l.alignment, l.color);
        }
    }
    auto& readouts = canvas.addComponent<RaceReadouts>();
    readouts.progress = &progress;
    // Beside the race flow's own labels: LAP before the lap count, the race time and the laps'
    // times under the race flow's clock, the gaps under the position.
    readouts.lapCaption = &captionAt(w, canvas, "LapCaption", {0, 1}, {40, -136}, {80, 50}, 28,
                                     UpperLeft, FontWeight::Regular);
    readouts.raceClock =
        &captionAt(w, canvas, "RaceClock", {0.5f, 1}, {0, -100}, {420, 56}, 44, UpperCenter);
    readouts.lapClock = &captionAt(w, canvas, "LapClock", {0.5f, 1}, {0, -158}, {620, 40}, 28,
                                   UpperCenter, FontWeight::Regular);
    readouts.gapAhead = &captionAt(w, canvas, "GapAhead", {0, 1}, {40, -200}, {440, 42}, 28,
                                   UpperLeft, FontWeight::Regular);
    readouts.gapBehind = &captionAt(w, canvas, "GapBehind", {0, 1}, {40, -244}, {440, 42}, 28,
                                    UpperLeft, FontWeight::Regular);

    // Right, under the dial's speed: clear of the pedals below it on a canvas down to about
    // 870 reference units high (past 21:9 with the banner's place kept), and of the steering
    // wheel on the left.
    SceneObject& map = w.createObject("Minimap", canvas.transform());
    placeAt(map, {1, 1}, {-32, -335}, {215, 215});
    if (progress.standings)
        buildMinimap(w, map, level, progress.standings->cars);

    auto& banners = canvas.addComponent<RaceBanners>();
    banners.progress = &progress;
    banners.label =
        &captionAt(w, canvas, "Banner", {0.5f, 1}, {0, -230}, {700, 90}, 72, MiddleCenter);
    auto& countdown = canvas.addComponent<CountdownView>();
    countdown.race = progress.race;
    countdown.label =
        &captionAt(w, canvas, "Countdown", {0.5f, 1}, {0, -340}, {600, 260}, 220, MiddleCenter);

    if (SceneObject* pause = child(canvas, "PauseButton")) {
        placeAt(*pause, {1, 1}, {-32, -28}, {120, 120});
        styleButton(w, pause, kButton, "II", 44);
    }
    if (SceneObject* meter = child(canvas, "SpeedMeter"))
        layOutSpeedMeter(w, *meter, readouts);

    // The pictures first, then the text by atlas: nothing of one overlaps another.
    int at = 0;
    for (const char* name : {"PauseButton", "SpeedMeter", "Minimap", "CoinsText", "LapsText",
                             "TimeText", "RaceClock", "LapCaption", "LapClock", "GapAhead",
                             "GapBehind", "PositionText", "Banner", "Countdown"}) {
        if (SceneObject* o = child(canvas, name))
            o->transform().setSiblingIndex(at++);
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
        styleButton(w, o, face, text, 44);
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
    if (drawn(w))
        face.sprite = hud_sprites::steeringWheel();
    face.color = {0.9f, 0.9f, 0.95f, 0.85f};
    auto& wheel = wheelObject.addComponent<SteeringWheel>();
    wheel.onValueChanged.addListener([&controls](float v) { controls.steeringWheel = v; });

    auto& mode = canvas.addComponent<ControlModeLayout>();
    mode.arrows = &arrows;
    mode.wheel = &wheelObject;
}

}  // namespace

void buildRaceHud(World& w, const LevelData& level) {
    PointerRouter::of(w);
    SceneObject* race = root(w, "RaceCanvas");
    SceneObject* controls = root(w, "ControlsCanvas");
    SceneObject* endMenu = root(w, "EndMenu");
    SceneObject* pause = root(w, "PausePanel");
    SceneObject* holder = root(w, "GameManager");
    if (!holder)
        return;
    auto& progress = holder->addComponent<RaceProgress>();
    progress.race = holder->getComponent<GameManager>();
    progress.standings = holder->getComponent<PositionManager>();
    if (race)
        layOutRaceCanvas(w, *race, progress, level);
    if (controls)
        layOutControls(w, *controls);
    if (endMenu)
        layOutEndMenu(w, *endMenu, progress, race);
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
