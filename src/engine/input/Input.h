#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec.h"

namespace lapline {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin at the bottom left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // It came down on the UI, which handles it from then on; the game leaves it alone.
    bool onUI = false;
};

// What the player does in one frame. Keys are named in lower case: "a" ... "z", "0" ... "9",
// "up", "down", "left", "right", "space", "escape", "return"; gamepad buttons that are not
// driving keys are "pad_start", "pad_back".
struct InputFrame {
    std::set<std::string, std::less<>> keysHeld;
    std::vector<Touch> touches;
    Vec3 acceleration{0, -1, 0};  // in g; device lying flat, screen up
    Vec2 stick;                   // gamepad left stick, -1 ... 1 each way, x right, y up
    // The window's size in pixels; headless runs lay the UI out on a full-HD screen.
    int screenWidth = 1920;
    int screenHeight = 1080;
};

// Where input comes from: the window, a script, an autopilot.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the next frame's input; `frame` starts as a copy of the last one.
    virtual void fill(InputFrame& frame) = 0;
};

// What sees the pointers before the game does: the UI.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Takes the touches it wants and marks them (Touch::onUI).
    virtual void handlePointers(std::vector<Touch>& touches, Vec2 screenSize) = 0;
};

// The input of the current frame, read at the start of every frame from its source. Each
// frame's touches go to the pointer handler first.
class Input final : public EngineSystem {
public:
    static Input* of(World& world);

    void setSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }
    const std::shared_ptr<InputSource>& sharedSource() const { return source_; }
    void setPointerHandler(PointerHandler* handler) { pointerHandler_ = handler; }
    PointerHandler* pointerHandler() const { return pointerHandler_; }

    bool key(std::string_view name) const;      // held
    bool keyDown(std::string_view name) const;  // went down this frame
    bool keyUp(std::string_view name) const;    // went up this frame
    const std::vector<Touch>& touches() const { return current_.touches; }
    int touchCount() const { return static_cast<int>(current_.touches.size()); }
    Vec3 acceleration() const { return current_.acceleration; }
    Vec2 stick() const { return current_.stick; }
    int screenWidth() const { return current_.screenWidth; }
    int screenHeight() const { return current_.screenHeight; }

    void readInput(World&) override;

private:
    std::shared_ptr<InputSource> source_;
    PointerHandler* pointerHandler_ = nullptr;
    InputFrame current_;
    std::set<std::string, std::less<>> previousKeys_;
};

// An input source driven by code: tests, scripts, the autopilot.
class ScriptedInput : public InputSource {
public:
    void press(std::string key) { pending_.keysHeld.insert(std::move(key)); }
    void release(std::string_view key);
    void releaseAll() { pending_.keysHeld.clear(); }
    void setAcceleration(Vec3 g) { pending_.acceleration = g; }
    void setStick(Vec2 stick) { pending_.stick = stick; }
    void setScreenSize(int width, int height);
    // Touches for the next frame; phases advance on their own (Began -> Stationary).
    void touch(int fingerId, Vec2 position);
    void lift(int fingerId);

    void fill(InputFrame& frame) override;

private:
    InputFrame pending_;
    std::vector<int> lifted_;
};

}  // namespace lapline
