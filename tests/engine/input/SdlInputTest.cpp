#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/input/SdlInput.h"

namespace lapline {
namespace {

// SDL's event queue without a window: the events a window would deliver, pushed by hand.
class SdlInputTest : public testing::Test {
protected:
    void SetUp() override {
        input.setClock([this] { return now; });
        frame();
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void key(Uint32 type, SDL_Scancode code, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        push(e);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    InputFrame& frame() {
        input.fill(last);
        return last;
    }
    bool held(const char* name) const { return last.keysHeld.contains(name); }

    SdlInput input;
    InputFrame last;
    double now = 0;
};

TEST_F(SdlInputTest, KeysKeepTheirNamesAndArrowsAndWasdDrive) {
    key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w);
    key(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP);
    key(SDL_KEYDOWN, SDL_SCANCODE_K, SDLK_k);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    frame();
    EXPECT_EQ(last.keysHeld, (std::set<std::string, std::less<>>{"w", "up", "k", "escape"}));
    key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w);
    frame();
    EXPECT_TRUE(held("up")) << "the up arrow still holds it";
    key(SDL_KEYUP, SDL_SCANCODE_UP, SDLK_UP);
    key(SDL_KEYUP, SDL_SCANCODE_K, SDLK_k);
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    // On a French keyboard the key where W sits is Z: it still drives.
    key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z);
    key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q);
    frame();
    EXPECT_EQ(last.keysHeld, (std::set<std::string, std::less<>>{"z", "up", "q", "left"}));
}

TEST_F(SdlInputTest, TheMouseIsAFingerFromTheBottomLeft) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 80);
    frame();
    ASSERT_EQ(last.touches.size(), 1u);
    EXPECT_EQ(last.touches[0].fingerId, SdlInput::kMouseFinger);
    EXPECT_EQ(last.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(last.touches[0].position, (Vec2{100, 1000}));
    frame();
    EXPECT_EQ(last.touches[0].phase, TouchPhase::Stationary);
    mouse(SDL_MOUSEMOTION, 130, 70);
    frame();
    EXPECT_EQ(last.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(last.touches[0].deltaPosition, (Vec2{30, 10}));
    mouse(SDL_MOUSEBUTTONUP, 130, 70);
    frame();
    EXPECT_EQ(last.touches[0].phase, TouchPhase::Ended);
    frame();
    EXPECT_TRUE(last.touches.empty());
    mouse(SDL_MOUSEMOTION, 10, 10);  // moving with no button held is no touch
    frame();
    EXPECT_TRUE(last.touches.empty());
}

TEST_F(SdlInputTest, AClickWithinOneFrameComesDownThenLifts) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 80);
    mouse(SDL_MOUSEBUTTONUP, 100, 80);
    frame();
    ASSERT_EQ(last.touches.size(), 1u);
    EXPECT_EQ(last.touches[0].phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(last.touches.size(), 1u);
    EXPECT_EQ(last.touches[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersAreTrackedApartAtFractionsOfTheWindow) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e.tfinger.fingerId = 78;
    e.tfinger.x = 0.1f;
    push(e);
    frame();
    ASSERT_EQ(last.touches.size(), 2u);
    EXPECT_EQ(last.touches[0].position, (Vec2{960, 810}));
    EXPECT_NE(last.touches[0].fingerId, last.touches[1].fingerId);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 77;
    push(e);
    frame();
    frame();
    ASSERT_EQ(last.touches.size(), 1u);
    EXPECT_NEAR(last.touches[0].position.x, 192, 1e-3f);
}

TEST_F(SdlInputTest, TheWindowResizesAndQuits) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1280;
    e.window.data2 = 720;
    push(e);
    frame();
    EXPECT_EQ(last.screenWidth, 1280);
    EXPECT_EQ(last.screenHeight, 720);
    EXPECT_FALSE(input.quitRequested());
    e = {};
    e.type = SDL_QUIT;
    push(e);
    frame();
    EXPECT_TRUE(input.quitRequested());
}

TEST_F(SdlInputTest, WithoutAnAccelerometerTheSteeringKeysTiltTheDevice) {
    ASSERT_FALSE(input.hasAccelerometer());
    EXPECT_EQ(last.acceleration.x, 0);
    key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    now = 0.1;
    frame();
    EXPECT_NEAR(last.acceleration.x, 0.1f * SdlInput::kTiltPerSecond * SdlInput::kFullTilt, 1e-5f);
    EXPECT_NEAR(last.acceleration.length(), 1, 1e-5f);
    now = 2;
    frame();
    EXPECT_FLOAT_EQ(last.acceleration.x, SdlInput::kFullTilt);
    key(SDL_KEYUP, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    now = 4;
    frame();
    EXPECT_FLOAT_EQ(last.acceleration.x, 0);
}

// A pretend game controller, plugged in while the game runs.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ < 0)
            return;
        stick_ = SDL_JoystickOpen(index_);
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return stick_ != nullptr; }
    // Sticks -1 ... 1; triggers 0 ... 1, which a raw axis gives over its whole range.
    void axis(SDL_GameControllerAxis a, float v) {
        const bool trigger =
            a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const float raw = trigger ? -32768 + v * 65535 : v * 32767;
        SDL_JoystickSetVirtualAxis(stick_, a, static_cast<Sint16>(raw));
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
    }
    void unplug() {
        if (!stick_)
            return;
        SDL_JoystickClose(stick_);
        SDL_JoystickDetachVirtual(index_);
        stick_ = nullptr;
    }

private:
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(SdlInputTest, AGameControllerPluggedInDrivesSteersAndPauses) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    frame();
    EXPECT_EQ(input.controllerCount(), 1);

    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
    frame();
    EXPECT_TRUE(held("up"));
    EXPECT_TRUE(held("right"));
    EXPECT_NEAR(last.stick.x, 0.75f, 1e-3f);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);  // inside the dead zone
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    EXPECT_EQ(last.keysHeld, (std::set<std::string, std::less<>>{"down", "left", "pad_start"}));
    EXPECT_EQ(last.stick, (Vec2{}));

    pad.unplug();
    frame();
    EXPECT_EQ(input.controllerCount(), 0);
    EXPECT_TRUE(last.keysHeld.empty());
}

}  // namespace
}  // namespace lapline
