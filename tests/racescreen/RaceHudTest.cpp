#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/UiLayout.h"
#include "engine/vehicle/OnScreenControls.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"

namespace lapline {
namespace {

// Level 1 with one opponent, played through a scripted finger and keys.
class RaceHud : public testing::Test {
protected:
    void SetUp() override { prefs::deleteAll(); }
    void TearDown() override {
        world_.reset();
        Communicator::DestroyInstance();
    }

    void load(int controlMode = 0, Vec2 screen = {1920, 1080}) {
        prefs::setInt("ControlSettings", controlMode);
        Communicator::DestroyInstance();
        world_.reset();  // one world at a time
        world_ = std::make_unique<World>();
        script = std::make_shared<ScriptedInput>();
        script->setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        screen_ = screen;
        world().addSystem<Input>().setSource(script);
        RaceSetup setup;
        setup.cars = 2;
        registerScenes(world(), loadShippedLevels(), setup);
        world().loadSceneNow(2);
        frames(1);
    }
    World& world() { return *world_; }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            world().runFrame(1.0f / 60);
    }
    // "Root/Child/..." found whether or not it is active.
    SceneObject& object(const std::string& path) {
        const auto slash = path.find('/');
        for (SceneObject* root : world().rootObjects()) {
            if (root->name() != path.substr(0, slash))
                continue;
            if (slash == std::string::npos)
                return *root;
            if (Transform* t = root->transform().find(path.substr(slash + 1)))
                return t->sceneObject();
        }
        ADD_FAILURE() << "no " << path;
        return *world().rootObjects().front();
    }
    Rect rect(const std::string& path) { return ui_layout::screenRect(object(path), screen_); }
    Vec2 centre(const std::string& path) { return rect(path).center(); }
    void tap(const std::string& path) {
        script->touch(1, centre(path));
        frames(1);
        script->lift(1);
        frames(1);
    }
    void key(const char* name) {
        script->press(name);
        frames(1);
        script->release(name);
        frames(1);
    }
    Transform& playerCar() { return world().findWithTag("Player")->transform(); }
    OnScreenControls& controls() { return OnScreenControls::of(world()); }

    std::unique_ptr<World> world_;
    std::shared_ptr<ScriptedInput> script;
    Vec2 screen_;
};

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
    object("EndMenu").setActive(true);
    frames(1);
    // Side by side below the results, left to right.
    const Rect restart = rect("EndMenu/RestartButton");
    const Rect menu = rect("EndMenu/MainMenuButton");
    const Rect next = rect("EndMenu/NextLevelButton");
    EXPECT_LT(restart.x + restart.width, menu.x);
    EXPECT_LT(menu.x + menu.width, next.x);
    EXPECT_LT(next.y + next.height, rect("EndMenu/CashValue").y);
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

// From 4:3 to 21:9 the race screen keeps its corners and nothing overlaps or leaves it.
TEST_F(RaceHud, TheRaceScreenFitsFromFourThreeToTwentyOneNine) {
    const std::vector<std::string> shown = {
        "RaceCanvas/PositionText",      "RaceCanvas/LapsText",
        "RaceCanvas/TimeText",          "RaceCanvas/CoinsText",
        "RaceCanvas/PauseButton",       "RaceCanvas/SpeedMeter",
        "ControlsCanvas/Accelerate",    "ControlsCanvas/Brake",
        "ControlsCanvas/SteeringWheel", "ControlsCanvas/Arrows/SteerRight"};
    for (const Vec2 screen : {Vec2{1024, 768}, Vec2{1920, 1080}, Vec2{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        load(0, screen);
        std::vector<Rect> rects;
        for (const auto& path : shown) {
            const Rect r = rect(path);
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.x + r.width, screen.x) << path;
            EXPECT_LE(r.y + r.height, screen.y) << path;
            rects.push_back(r);
        }
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                // The wheel takes the arrows' place in its own control mode.
                if (shown[a].ends_with("SteeringWheel") || shown[b].ends_with("SteeringWheel"))
                    continue;
                const Rect &p = rects[a], &q = rects[b];
                const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x ||
                                   p.y + p.height <= q.y || q.y + q.height <= p.y;
                EXPECT_TRUE(apart) << shown[a] << " overlaps " << shown[b];
            }
        }
        const float s = std::sqrt(screen.x / 1920 * screen.y / 1080);
        const Rect pause = rect("RaceCanvas/PauseButton");
        EXPECT_NEAR(screen.x - (pause.x + pause.width), 32 * s, 0.01f);
        EXPECT_NEAR(screen.y - (pause.y + pause.height), 28 * s, 0.01f);
        EXPECT_NEAR(rect("ControlsCanvas/Arrows/SteerLeft").x, 40 * s, 0.01f);
        const Rect gas = rect("ControlsCanvas/Accelerate");
        EXPECT_NEAR(screen.x - (gas.x + gas.width), 40 * s, 0.01f);
        EXPECT_NEAR(gas.y, 40 * s, 0.01f);
    }
}

}  // namespace
}  // namespace lapline
