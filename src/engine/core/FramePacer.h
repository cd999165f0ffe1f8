#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace lapline {

// When the next frame of a window should start. A display that waits for its refresh on
// present sets the pace itself; where the present returns at once (Xvfb, some drivers, no
// vsync) the frames would come as fast as the CPU draws them, so the loop waits for the
// next slot of `framesPerSecond` instead. A present that waits cannot come back faster
// than the display refreshes: frames that do show it does not.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // framesPerSecond: the pace when the loop paces itself (0: as fast as it goes);
    // displayRate: refreshes a second (0: unknown, taken as 60); presentWaits: what the
    // display claims.
    FramePacer(double framesPerSecond, double displayRate, bool presentWaits);

    // Called once a frame after it was shown, with the time it started: when the next one
    // should start (`now` for at once).
    Clock::time_point nextFrame(Clock::time_point frameStart, Clock::time_point now);
    // Whether the loop paces itself (from now on it does).
    bool selfPaced() const { return selfPaced_; }
    // A hidden window shows nothing and its present may not wait: its frames go at the
    // loop's own pace (the display's when that is 0).
    void setHidden(bool hidden) { hidden_ = hidden; }

private:
    Clock::duration period_{};
    Clock::duration displayPeriod_{};
    bool selfPaced_ = false;
    bool hidden_ = false;
    Clock::time_point slot_{};
    bool slotSet_ = false;
    Clock::time_point lastStart_{};
    std::vector<Clock::duration> recent_;  // frame-to-frame times, to tell a present that waits
};

}  // namespace lapline
