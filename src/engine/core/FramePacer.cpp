#include "engine/core/FramePacer.h"

#include <algorithm>

namespace lapline {

namespace {

// Frames looked at before telling whether the present waits; enough for a steady median.
constexpr size_t kProbeFrames = 30;

FramePacer::Clock::duration periodOf(double perSecond) {
    return std::chrono::duration_cast<FramePacer::Clock::duration>(
        std::chrono::duration<double>(1.0 / perSecond));
}

}  // namespace

FramePacer::FramePacer(double framesPerSecond, double displayRate, bool presentWaits)
    : displayPeriod_(periodOf(displayRate > 0 ? displayRate : 60)) {
    if (framesPerSecond > 0)
        period_ = periodOf(framesPerSecond);
    // Asked for fewer frames than the display shows: only waiting gives that.
    selfPaced_ = period_.count() > 0 && (!presentWaits || period_ > displayPeriod_ * 21 / 20);
}

FramePacer::Clock::time_point FramePacer::nextFrame(Clock::time_point frameStart,
                                                    Clock::time_point now, bool presented) {
    // Only frames that followed a present tell whether the present waits.
    if (!selfPaced_ && presented && lastPresented_ && period_.count() > 0 &&
        lastStart_ != Clock::time_point{}) {
        recent_.push_back(frameStart - lastStart_);
        if (recent_.size() == kProbeFrames) {
            std::nth_element(recent_.begin(), recent_.begin() + kProbeFrames / 2, recent_.end());
            // A present that waits for the display comes back once a refresh at the most.
            selfPaced_ = recent_[kProbeFrames / 2] < displayPeriod_ * 4 / 5;
            recent_.clear();
        }
    }
    lastStart_ = frameStart;
    lastPresented_ = presented;
    if (!selfPaced_ && presented) {
        slotSet_ = false;
        return now;
    }
    const Clock::duration period = period_.count() > 0 ? period_ : displayPeriod_;
    // Slots keep a steady beat; a frame that ran long starts the beat again instead of
    // hurrying the ones after it.
    slot_ = slotSet_ ? slot_ + period : frameStart + period;
    slotSet_ = true;
    if (slot_ < now - period)
        slot_ = now;
    return std::max(slot_, now);
}

}  // namespace lapline
