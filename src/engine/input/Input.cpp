#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace lapline {

Input* Input::of(World& world) {
    return world.system<Input>();
}

bool Input::key(std::string_view name) const {
    return current_.keysHeld.contains(name);
}

bool Input::keyDown(std::string_view name) const {
    return current_.keysHeld.contains(name) && !previousKeys_.contains(name);
}

bool Input::keyUp(std::string_view name) const {
    return !current_.keysHeld.contains(name) && previousKeys_.contains(name);
}

void Input::readInput(World&) {
    previousKeys_ = current_.keysHeld;
    // Ended and cancelled touches last one frame.
    std::erase_if(current_.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    if (source_)
        source_->fill(current_);
    if (pointerHandler_) {
        pointerHandler_->handlePointers(
            current_.touches,
            {static_cast<float>(current_.screenWidth), static_cast<float>(current_.screenHeight)});
    }
}

void ScriptedInput::release(std::string_view key) {
    auto it = pending_.keysHeld.find(key);
    if (it != pending_.keysHeld.end())
        pending_.keysHeld.erase(it);
}

void ScriptedInput::setScreenSize(int width, int height) {
    pending_.screenWidth = width;
    pending_.screenHeight = height;
}

void ScriptedInput::touch(int fingerId, Vec2 position) {
    for (Touch& t : pending_.touches) {
        if (t.fingerId == fingerId) {
            t.deltaPosition = position - t.position;
            t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            t.position = position;
            return;
        }
    }
    pending_.touches.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
}

void ScriptedInput::lift(int fingerId) {
    lifted_.push_back(fingerId);
}

void ScriptedInput::fill(InputFrame& frame) {
    for (Touch& t : pending_.touches) {
        if (std::find(lifted_.begin(), lifted_.end(), t.fingerId) != lifted_.end()) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = {};
        }
    }
    lifted_.clear();
    frame = pending_;
    // What was reported once moves on: new touches become stationary, ended ones go.
    std::erase_if(pending_.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : pending_.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

}  // namespace lapline
