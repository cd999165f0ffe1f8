#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RaceScreenFixture.h"
#include "ads/BannerSpace.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TextLabel.h"

namespace lapline {
namespace {

TEST_F(RaceHud, ATapOnThePauseButtonPausesAndTheResumeButtonResumes) {
    load();
    tap("RaceCanvas/PauseButton");
    EXPECT_EQ(world().time().timeScale, 0);
    EXPECT_TRUE(object("PausePanel").activeSelf());
    // The panel covers the race: the pedals behind it stay up.
    script->touch(1, centre("ControlsCanvas/Accelerate"));
    frames(1);
    EXPECT_FALSE(controls().accelerate);
    script->lift(1);
    frames(1);
    tap("PausePanel/ResumeButton");
    EXPECT_EQ(world().time().timeScale, 1);
    EXPECT_FALSE(object("PausePanel").activeSelf());
}

// Nothing of the countdown shows through the pause panel; it goes on where it stood.
TEST_F(RaceHud, TheCountdownWaitsUnseenWhilePaused) {
    load();
    frames(90);  // 1.5 s
    const auto* countdown = object("RaceCanvas/Countdown").getComponent<TextLabel>();
    EXPECT_EQ(countdown->text(), "2");
    tap("RaceCanvas/PauseButton");
    EXPECT_EQ(countdown->text(), "");
    tap("PausePanel/ResumeButton");
    EXPECT_EQ(countdown->text(), "2");
}

TEST_F(RaceHud, EscapePAndStartPauseAndResumeButNotOverTheEndMenu) {
    load();
    for (const char* name : {"escape", "p", "pad_start"}) {
        SCOPED_TRACE(name);
        key(name);
        EXPECT_EQ(world().time().timeScale, 0);
        key(name);
        EXPECT_EQ(world().time().timeScale, 1);
    }
    object("EndMenu").setActive(true);
    key("escape");
    EXPECT_EQ(world().time().timeScale, 1);
}

TEST_F(RaceHud, TheEndMenusButtonsWorkWhereTheCanvasPutsThem) {
    load();
    prefs::setInt("LevelComplete", 2);  // as finishing level 1 leaves it
    object("EndMenu").setActive(true);
    frames(2);
    // One above the other below the race's own results, left of every car's.
    const Rect restart = rect("EndMenu/RestartButton");
    const Rect menu = rect("EndMenu/MainMenuButton");
    const Rect next = rect("EndMenu/NextLevelButton");
    EXPECT_LT(restart.y + restart.height, next.y);
    EXPECT_LT(menu.y + menu.height, restart.y);
    EXPECT_LT(next.y + next.height, rect("EndMenu/CashValue").y);
    EXPECT_LT(next.x + next.width, rect("EndMenu/Results").x);
    tap("EndMenu/NextLevelButton");
    EXPECT_EQ(world().activeSceneIndex(), 3);
}

TEST_F(RaceHud, HoldingTheGasPedalDrivesTheCarAndTheArrowsSteerIt) {
    load(0);
    const Vec3 start = playerCar().position();
    frames(60);
    EXPECT_LT(distance(playerCar().position(), start), 0.5f) << "no pedal, no drive";

    script->touch(1, centre("ControlsCanvas/Accelerate"));
    frames(120);
    EXPECT_TRUE(controls().accelerate);
    EXPECT_GT(distance(playerCar().position(), start), 5.0f);
    const float yaw = playerCar().eulerAngles().y;

    script->touch(2, centre("ControlsCanvas/Arrows/SteerLeft"));
    frames(60);
    const float turned = std::remainder(playerCar().eulerAngles().y - yaw, 360.0f);
    EXPECT_LT(turned, -5.0f) << "the left arrow turns the car left";
    script->lift(1);
    script->lift(2);
    frames(1);
    EXPECT_FALSE(controls().accelerate);
    EXPECT_FALSE(controls().left);
}

TEST_F(RaceHud, DraggingTheWheelSteersButAFingerFromTheBrakeDoesNot) {
    load(2);
    const Rect wheel = rect("ControlsCanvas/SteeringWheel");
    const Vec2 c = wheel.center();
    const float r = wheel.width * 0.4f;
    // From the brake pedal across the wheel: the brake's finger, not the wheel's.
    script->touch(1, centre("ControlsCanvas/Brake"));
    frames(1);
    EXPECT_TRUE(controls().brake);
    script->touch(1, {c.x + r, c.y});
    frames(1);
    script->touch(1, {c.x, c.y - r});
    frames(1);
    EXPECT_EQ(controls().steeringWheel, 0);
    script->lift(1);
    frames(1);
    EXPECT_FALSE(controls().brake);

    // A quarter turn clockwise from three o'clock to six.
    script->touch(1, {c.x + r, c.y});
    frames(1);
    script->touch(1, {c.x, c.y - r});
    frames(1);
    auto* steering = object("ControlsCanvas/SteeringWheel").getComponent<SteeringWheel>();
    EXPECT_NEAR(controls().steeringWheel, 90 / steering->maxAngle, 1e-4f);
    script->lift(1);
    frames(120);
    EXPECT_EQ(controls().steeringWheel, 0);
}

TEST_F(RaceHud, EachControlModeShowsItsControls) {
    struct Case {
        int mode;
        bool arrows, wheel;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true},
                         Case{7, true, false}}) {
        SCOPED_TRACE(c.mode);
        load(c.mode);
        EXPECT_TRUE(object("ControlsCanvas/Accelerate").activeInHierarchy());
        EXPECT_TRUE(object("ControlsCanvas/Brake").activeInHierarchy());
        EXPECT_EQ(object("ControlsCanvas/Arrows/SteerLeft").activeInHierarchy(), c.arrows);
        EXPECT_EQ(object("ControlsCanvas/SteeringWheel").activeInHierarchy(), c.wheel);
    }
}

// From 4:3 to 21:9 the race screen keeps its corners, above the banner's place, and nothing
// overlaps or leaves it.
TEST_F(RaceHud, TheRaceScreenFitsFromFourThreeToTwentyOneNine) {
    for (const Vec2 screen :
         {Vec2{1024, 768}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        for (const int mode : {0, 2}) {
            load(mode, screen);
            ui_layout::LayoutCheck check;
            check.screen = screen;
            EXPECT_EQ(ui_layout::layoutFaults(world(), check), std::vector<std::string>{})
                << "control mode " << mode;
        }
        const float banner = bannerSpace(screen);
        const float s = std::sqrt(screen.x / 1920 * (screen.y - banner) / 1080);
        const Rect pause = rect("RaceCanvas/PauseButton");
        EXPECT_NEAR(screen.x - (pause.x + pause.width), 32 * s, 0.01f);
        EXPECT_NEAR(screen.y - (pause.y + pause.height), 28 * s, 0.01f);
        EXPECT_NEAR(rect("ControlsCanvas/Arrows/SteerLeft").x, 40 * s, 0.01f);
        const Rect gas = rect("ControlsCanvas/Accelerate");
        EXPECT_NEAR(screen.x - (gas.x + gas.width), 40 * s, 0.01f);
        EXPECT_NEAR(gas.y, banner + 40 * s, 0.01f);
    }
}

// The pause panel and the end menu stand above the banner's place; their shade goes down
// through it to the screen's bottom edge, over the 3D view there until the banner comes.
TEST_F(RaceHud, ThePauseAndEndMenuShadeTheBannersPlaceToo) {
    const Vec2 screen{2400, 1080};
    load(0, screen);
    ASSERT_GT(bannerSpace(screen), 0);
    const Rect whole = rect("PausePanel/Shade");
    EXPECT_LE(whole.y, 0);
    EXPECT_GE(whole.y + whole.height, screen.y);
    EXPECT_EQ(whole.width, screen.x);
    for (const char* strip : {"EndMenu/ShadeLeft", "EndMenu/ShadeRight", "EndMenu/ShadeBelow"})
        EXPECT_LE(rect(strip).y, 0) << strip;
}

// The needle turns about the dial's centre on a circle outside every number of its face: at
// no speed does it cover one.
TEST_F(RaceHud, TheDialsNeedleNeverCoversANumber) {
    for (const Vec2 screen : {Vec2{1024, 768}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        load(0, screen);
        const Rect dial = rect("RaceCanvas/SpeedMeter");
        const Vec2 centre{dial.x + dial.width / 2, dial.y};
        const SceneObject& needle = object("RaceCanvas/SpeedMeter/Needle");
        const Rect n = ui_layout::screenRect(needle, screen);
        const Vec2 pivot = needle.getComponent<RectTransform>()->pivot;
        EXPECT_NEAR(n.x + pivot.x * n.width, centre.x, 0.01f);
        EXPECT_NEAR(n.y + pivot.y * n.height, centre.y, 0.01f);
        // Turning about the centre keeps every point's distance from it.
        const float nx = std::clamp(centre.x, n.x, n.x + n.width);
        const float ny = std::clamp(centre.y, n.y, n.y + n.height);
        const float needleFrom = std::hypot(nx - centre.x, ny - centre.y);
        int marks = 0;
        for (int kmh = 0; kmh <= 200; kmh += 40, ++marks) {
            const Rect m = rect("RaceCanvas/SpeedMeter/Mark" + std::to_string(kmh));
            const float far =
                std::hypot(std::max(std::abs(m.x - centre.x), std::abs(m.x + m.width - centre.x)),
                           std::max(std::abs(m.y - centre.y), std::abs(m.y + m.height - centre.y)));
            EXPECT_LT(far, needleFrom) << kmh << " km/h";
        }
        EXPECT_EQ(marks, 6);
    }
}

// Every control and label of a canvas, laid out whether or not it is shown.
std::vector<const SceneObject*> controlsAndLabels(const SceneObject& canvas) {
    std::vector<const SceneObject*> out;
    for (const Transform* t : canvas.transform().children()) {
        const SceneObject& o = t->sceneObject();
        if (o.getComponent<Button>() || o.getComponent<TextLabel>())
            out.push_back(&o);
        if (!o.getComponent<Button>())  // a button's caption is its own
            for (const SceneObject* inner : controlsAndLabels(o))
                out.push_back(inner);
    }
    return out;
}

bool isWithin(const SceneObject& inner, const SceneObject& outer) {
    for (const Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->sceneObject() == &outer)
            return true;
    return false;
}

// The end menu with a row for every car a level can hold, and the pause panel, at the sizes
// players have: everything on the screen, no control or label over another.
TEST_F(RaceHud, TheEndMenuAndThePausePanelHoldFromFourThreeToTwentyOneNine) {
    for (const Vec2 screen :
         {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{2560, 1080}, Vec2{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        load(0, screen);
        for (const char* canvas : {"EndMenu", "PausePanel"}) {
            SCOPED_TRACE(canvas);
            const auto items = controlsAndLabels(object(canvas));
            ASSERT_GE(items.size(), 4u);
            for (const SceneObject* o : items) {
                if (o->name().starts_with("Ad") || o->name().starts_with("Product"))
                    continue;  // the native ad's own card
                const Rect r = ui_layout::screenRect(*o, screen);
                EXPECT_GE(r.x, 0) << o->name();
                EXPECT_GE(r.y, 0) << o->name();
                EXPECT_LE(r.x + r.width, screen.x + 0.01f) << o->name();
                EXPECT_LE(r.y + r.height, screen.y + 0.01f) << o->name();
            }
            for (size_t a = 0; a < items.size(); ++a) {
                for (size_t b = a + 1; b < items.size(); ++b) {
                    const SceneObject &p = *items[a], &q = *items[b];
                    if (isWithin(p, q) || isWithin(q, p))
                        continue;
                    const Rect u = ui_layout::screenRect(p, screen);
                    const Rect v = ui_layout::screenRect(q, screen);
                    const bool apart =
                        u.x + u.width <= v.x + 0.01f || v.x + v.width <= u.x + 0.01f ||
                        u.y + u.height <= v.y + 0.01f || v.y + v.height <= u.y + 0.01f;
                    EXPECT_TRUE(apart) << p.name() << " overlaps " << q.name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace lapline
