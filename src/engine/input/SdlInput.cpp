#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/MotionSensor.h"
#include "engine/math/Mathf.h"

namespace lapline {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
constexpr float kStickDeadZone = 0.2f;
constexpr float kStickSteer = 0.5f;  // the stick holds a steering key beyond this
constexpr float kTriggerPressed = 0.25f;

// Names of the keys the game knows; others are left out.
std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        default:
            return {};
    }
}

// W A S D by where they sit, whatever the keyboard's layout calls them.
const char* drivingKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return "up";
        case SDL_SCANCODE_S:
            return "down";
        case SDL_SCANCODE_A:
            return "left";
        case SDL_SCANCODE_D:
            return "right";
        default:
            return nullptr;
    }
}

float axis(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

struct SdlInput::State {
    SDL_Window* window = nullptr;
    bool sdlReady = false;
    bool quit = false;
    bool hidden = false;
    bool exposed = false;
    std::map<SDL_Scancode, SDL_Keycode> keys;  // held, with the key each was pressed as
    // A key pressed and released within one frame still holds for that frame: these came
    // down since the last frame, and these of them are already up again.
    std::set<SDL_Scancode> keysDownThisFrame;
    std::set<SDL_Scancode> keysUpNextFrame;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // Controllers are read by their state, which misses a press shorter than a frame; their
    // events since the last frame fill that in.
    std::set<std::pair<SDL_JoystickID, int>> padButtonsDown;
    std::map<std::pair<SDL_JoystickID, int>, float> padTriggerPeaks;
    SDL_Sensor* accelerometer = nullptr;
    SDL_GameController* controllerWithAccelerometer = nullptr;
    std::map<SDL_FingerID, int> fingerIds;
    int nextFingerId = 1;
    std::vector<Touch> touches;
    std::vector<int> liftNextFrame;  // touches that began and ended within one frame
    int width = 1920, height = 1080;
    float tilt = 0;  // -1 ... 1, the pretend device's
    std::function<double()> clock;
    double lastFill = -1;

    Vec2 pixelScale() const {
        if (!window)
            return {1, 1};
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
            return {1, 1};
        return {static_cast<float>(pw) / w, static_cast<float>(ph) / h};
    }
    // Window coordinates (origin top left) to screen pixels (origin bottom left).
    Vec2 toScreen(float x, float y) const {
        const Vec2 s = pixelScale();
        return {x * s.x, static_cast<float>(height) - y * s.y};
    }

    Touch* touch(int id) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == id; });
        return it == touches.end() ? nullptr : &*it;
    }
    void down(int id, Vec2 p) {
        std::erase(liftNextFrame, id);  // lifted and down again within one frame: held on
        if (Touch* t = touch(id)) {
            if (t->phase == TouchPhase::Ended) {
                t->deltaPosition = t->deltaPosition + (p - t->position);
                t->phase = t->deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
            t->position = p;
            return;
        }
        touches.push_back(Touch{id, p, {}, TouchPhase::Began});
    }
    void move(int id, Vec2 p) {
        Touch* t = touch(id);
        if (!t)
            return;
        t->deltaPosition = t->deltaPosition + (p - t->position);
        t->position = p;
        if (t->phase == TouchPhase::Stationary)
            t->phase = TouchPhase::Moved;
    }
    void up(int id, Vec2 p) {
        Touch* t = touch(id);
        if (!t)
            return;
        move(id, p);
        // A tap shorter than a frame is still seen coming down first.
        if (t->phase == TouchPhase::Began)
            liftNextFrame.push_back(id);
        else
            t->phase = TouchPhase::Ended;
    }
    int fingerId(SDL_FingerID finger) {
        auto [it, added] = fingerIds.try_emplace(finger, nextFingerId);
        if (added)
            ++nextFingerId;
        return it->second;
    }

    void openController(int deviceIndex) {
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            log::warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (controllers.contains(id)) {
            SDL_GameControllerClose(pad);  // opened twice: once at start-up, once on its event
            return;
        }
        controllers[id] = pad;
        if (!controllerWithAccelerometer && SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
            controllerWithAccelerometer = pad;
        const char* name = SDL_GameControllerName(pad);
        log::info(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
    }
    void closeController(SDL_JoystickID id) {
        auto it = controllers.find(id);
        if (it == controllers.end())
            return;
        if (controllerWithAccelerometer == it->second)
            controllerWithAccelerometer = nullptr;
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
        log::info("Input: game controller disconnected");
    }
    void openAccelerometer() {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accelerometer = SDL_SensorOpen(i);
                if (accelerometer)
                    return;
            }
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                handleWindow(e.window);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) {
                    keys[e.key.keysym.scancode] = e.key.keysym.sym;
                    keysDownThisFrame.insert(e.key.keysym.scancode);
                    keysUpNextFrame.erase(e.key.keysym.scancode);
                }
                break;
            case SDL_KEYUP:
                if (keysDownThisFrame.contains(e.key.keysym.scancode))
                    keysUpNextFrame.insert(e.key.keysym.scancode);
                else
                    keys.erase(e.key.keysym.scancode);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                padButtonsDown.emplace(e.cbutton.which, e.cbutton.button);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                    e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    float& peak = padTriggerPeaks[{e.caxis.which, e.caxis.axis}];
                    peak = std::max(peak, axis(e.caxis.value));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    down(kMouseFinger,
                         toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    move(kMouseFinger,
                         toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    up(kMouseFinger,
                       toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                    break;
                // Touch positions come as fractions of the window.
                const Vec2 p{e.tfinger.x * static_cast<float>(width),
                             (1.0f - e.tfinger.y) * static_cast<float>(height)};
                const int id = fingerId(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    down(id, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    move(id, p);
                } else {
                    up(id, p);
                    fingerIds.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                openController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                closeController(e.cdevice.which);
                break;
            default:
                break;
        }
    }
    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                const Vec2 s = pixelScale();
                width = static_cast<int>(std::lround(w.data1 * s.x));
                height = static_cast<int>(std::lround(w.data2 * s.y));
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Their key-up and button-up go to another window.
                keys.clear();
                keysUpNextFrame.clear();
                if (const Touch* mouse = touch(kMouseFinger))
                    up(kMouseFinger, mouse->position);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                hidden = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                hidden = false;
                exposed = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                exposed = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                quit = true;
                break;
            default:
                break;
        }
    }

    // Keys and buttons that were down for the last frame only go up now.
    void advanceKeys() {
        for (SDL_Scancode code : keysUpNextFrame)
            keys.erase(code);
        keysUpNextFrame.clear();
        keysDownThisFrame.clear();
        padButtonsDown.clear();
        padTriggerPeaks.clear();
    }

    // Touches reported last frame move on: ended ones go, the others stand still.
    void advanceTouches() {
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
        });
        for (Touch& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        for (int id : liftNextFrame) {
            if (Touch* t = touch(id))
                t->phase = TouchPhase::Ended;
        }
        liftNextFrame.clear();
    }

    void readControllers(InputFrame& frame) {
        Vec2 stick;
        for (const auto& [padId, padPointer] : controllers) {
            SDL_GameController* const pad = padPointer;
            const SDL_JoystickID id = padId;
            auto held = [this, pad, id](SDL_GameControllerButton b) {
                return SDL_GameControllerGetButton(pad, b) != 0 || padButtonsDown.contains({id, b});
            };
            auto value = [this, pad, id](SDL_GameControllerAxis a) {
                const float now = axis(SDL_GameControllerGetAxis(pad, a));
                auto peak = padTriggerPeaks.find({id, a});
                return peak == padTriggerPeaks.end() ? now : std::max(now, peak->second);
            };
            const auto hold = [&frame](bool on, const char* key) {
                if (on)
                    frame.keysHeld.insert(key);
            };
            hold(held(SDL_CONTROLLER_BUTTON_DPAD_UP), "up");
            hold(held(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "down");
            hold(held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "left");
            hold(held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "right");
            hold(held(SDL_CONTROLLER_BUTTON_A), "up");
            hold(held(SDL_CONTROLLER_BUTTON_X), "down");
            hold(value(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed, "up");
            hold(value(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPressed, "down");
            hold(held(SDL_CONTROLLER_BUTTON_START), "pad_start");
            hold(held(SDL_CONTROLLER_BUTTON_BACK), "pad_back");
            const Vec2 s{value(SDL_CONTROLLER_AXIS_LEFTX), -value(SDL_CONTROLLER_AXIS_LEFTY)};
            if (std::hypot(s.x, s.y) > std::hypot(stick.x, stick.y))
                stick = s;
        }
        // Nothing inside the dead zone, then the full range beyond it.
        const float length = std::hypot(stick.x, stick.y);
        frame.stick =
            length > kStickDeadZone
                ? stick *
                      (std::min((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f) / length)
                : Vec2{};
        if (frame.stick.x > kStickSteer)
            frame.keysHeld.insert("right");
        if (frame.stick.x < -kStickSteer)
            frame.keysHeld.insert("left");
    }

    // SDL reports m/s^2 with the device at rest reading +g upward; the game's frame reads
    // -1 g downward, as the device's own axes see it.
    bool readAccelerometer(InputFrame& frame) {
        float v[3] = {0, 0, 0};
        bool read = false;
        if (accelerometer) {
            read = SDL_SensorGetData(accelerometer, v, 3) == 0;
        } else if (controllerWithAccelerometer) {
            read = SDL_GameControllerGetSensorData(controllerWithAccelerometer, SDL_SENSOR_ACCEL, v,
                                                   3) == 0;
        } else if (const auto motion = motion_sensor::reading()) {
            v[0] = motion->x, v[1] = motion->y, v[2] = motion->z;
            read = true;
        }
        if (read)
            frame.acceleration = Vec3{v[0], v[1], v[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
        return read;
    }

    void tiltFromKeys(InputFrame& frame, float seconds) {
        const bool left = frame.keysHeld.contains("left");
        const bool right = frame.keysHeld.contains("right");
        float target = static_cast<float>(right) - static_cast<float>(left);
        if (std::fabs(frame.stick.x) > 0)
            target = frame.stick.x;
        tilt = moveToward(tilt, target, kTiltPerSecond * seconds);
        const float x = tilt * kFullTilt;
        frame.acceleration = {x, -std::sqrt(std::max(1 - x * x, 0.0f)), 0};
    }
};

SdlInput::SdlInput(SDL_Window* window) : state_(std::make_unique<State>()) {
    state_->window = window;
    state_->clock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // Touches are read as touches and the mouse as the mouse: no copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log::warning(std::string("Input: SDL input is not available: ") + SDL_GetError());
        return;
    }
    state_->sdlReady = true;
    if (window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w > 0 && h > 0) {
            state_->width = w;
            state_->height = h;
        }
    }
    // Controllers already plugged in; those plugged in later come as events.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i))
            state_->openController(i);
    }
    state_->openAccelerometer();
}

SdlInput::~SdlInput() {
    if (!state_->sdlReady)
        return;
    for (const auto& [id, pad] : state_->controllers)
        SDL_GameControllerClose(pad);
    if (state_->accelerometer)
        SDL_SensorClose(state_->accelerometer);
    SDL_QuitSubSystem(kSubsystems);
}

void SdlInput::fill(InputFrame& frame) {
    State& s = *state_;
    const double now = s.clock();
    const float seconds = s.lastFill < 0 ? 0.0f : static_cast<float>(now - s.lastFill);
    s.lastFill = now;

    s.advanceKeys();
    s.advanceTouches();
    if (s.sdlReady) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            s.handle(e);
    }

    frame.keysHeld.clear();
    for (const auto& [code, key] : s.keys) {
        if (std::string name = keyName(key); !name.empty())
            frame.keysHeld.insert(std::move(name));
        if (const char* drive = drivingKey(code))
            frame.keysHeld.insert(drive);
    }
    s.readControllers(frame);
    if (!s.readAccelerometer(frame))
        s.tiltFromKeys(frame, seconds);
    frame.touches = s.touches;
    frame.screenWidth = s.width;
    frame.screenHeight = s.height;
}

bool SdlInput::quitRequested() const {
    return state_->quit;
}

bool SdlInput::windowHidden() const {
    return state_->hidden;
}

bool SdlInput::takeExposed() {
    return std::exchange(state_->exposed, false);
}

int SdlInput::controllerCount() const {
    return static_cast<int>(state_->controllers.size());
}

bool SdlInput::hasAccelerometer() const {
    return state_->accelerometer || state_->controllerWithAccelerometer || motion_sensor::reading();
}

void SdlInput::setClock(std::function<double()> clock) {
    state_->clock = std::move(clock);
}

}  // namespace lapline
