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
};

// What the player does in one frame. Keys are named in lower case: "a" ... "z", "0" ... "9",
// "up", "down", "left", "right", "space", "escape", "return".
struct InputFrame {
    std::set<std::string, std::less<>> keysHeld;
    std::vector<Touch> touches;
    Vec3 acceleration{0, -1, 0};  // in g; device lying flat, screen up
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

// The input of the current frame, read at the start of every frame from its source.
class Input final : public EngineSystem {
public:
    static Input* of(World& world);

    void setSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }
    const std::shared_ptr<InputSource>& sharedSource() const { return source_; }

    bool key(std::string_view name) const;      // held
    bool keyDown(std::string_view name) const;  // went down this frame
    bool keyUp(std::string_view name) const;    // went up this frame
    const std::vector<Touch>& touches() const { return current_.touches; }
    int touchCount() const { return static_cast<int>(current_.touches.size()); }
    Vec3 acceleration() const { return current_.acceleration; }
    int screenWidth() const { return current_.screenWidth; }
    int screenHeight() const { return current_.screenHeight; }

    void readInput(World&) override;

private:
    std::shared_ptr<InputSource> source_;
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
