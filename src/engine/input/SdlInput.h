#pragma once

#include <functional>
#include <memory>

#include "engine/input/Input.h"

struct SDL_Window;

namespace lapline {

// The player's input from SDL: the keyboard, the mouse as a finger, the touch screen, game
// controllers (plugged in and out while the game runs) and the accelerometer where SDL has
// one. It reads every pending SDL event once a frame, so it is the one place that polls
// them; the window's quit and resize come out of it too.
//
// Keys keep their own names, and the arrows and W A S D (by their place on the keyboard)
// also hold "up", "down", "left", "right", the keys the cars drive by. A controller's d-pad
// holds the arrow keys; its right trigger or A holds "up", its left trigger or X "down"; the
// left stick holds "left"/"right" when pushed over halfway and is reported as the stick;
// Start is "pad_start" and Back "pad_back". Without an accelerometer, the steering keys and
// the stick tilt a pretend device, so tilt steering can be played at a desk.
class SdlInput final : public InputSource {
public:
    static constexpr int kMouseFinger = -1;   // the mouse's touch id
    static constexpr float kFullTilt = 0.6f;  // g, the keyboard's tilt at full lock
    static constexpr float kTiltPerSecond = 3.0f;

    // window: the one the events are for (size and pixel scale); none in tests.
    explicit SdlInput(SDL_Window* window = nullptr);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void fill(InputFrame& frame) override;

    // The window was asked to close.
    bool quitRequested() const;
    // The window is minimised or hidden.
    bool windowHidden() const;
    // Whether the window was uncovered or shown again since last asked: what it showed must
    // be drawn again.
    bool takeExposed();
    int controllerCount() const;
    bool hasAccelerometer() const;

    // Seconds on a steady clock; for tests and recorded runs.
    void setClock(std::function<double()> clock);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lapline
