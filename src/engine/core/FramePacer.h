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

    // Called once a frame, with the time it started: when the next one should start (`now`
    // for at once). A frame that was not presented (a hidden window, a picture that did not
    // change) had no present to wait for: the next goes at the loop's own pace (the
    // display's when that is 0).
    Clock::time_point nextFrame(Clock::time_point frameStart, Clock::time_point now,
                                bool presented = true);
    // Whether the loop paces itself (from now on it does).
    bool selfPaced() const { return selfPaced_; }

private:
    Clock::duration period_{};
    Clock::duration displayPeriod_{};
    bool selfPaced_ = false;
    Clock::time_point slot_{};
    bool slotSet_ = false;
    Clock::time_point lastStart_{};
    bool lastPresented_ = false;
    std::vector<Clock::duration> recent_;  // frame-to-frame times, to tell a present that waits
};

}  // namespace lapline
