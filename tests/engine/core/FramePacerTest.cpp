#include <gtest/gtest.h>

#include "engine/core/FramePacer.h"

namespace lapline {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// Runs `frames` frames that each take `work` (the present included) and start when the pacer
// says; returns the start times.
std::vector<Clock::time_point> run(FramePacer& pacer, int frames, Clock::duration work) {
    std::vector<Clock::time_point> starts;
    Clock::time_point start{1s};
    for (int k = 0; k < frames; ++k) {
        starts.push_back(start);
        start = pacer.nextFrame(start, start + work);
    }
    return starts;
}

Clock::duration lastGap(const std::vector<Clock::time_point>& starts) {
    return starts.back() - starts[starts.size() - 2];
}

TEST(FramePacer, APresentThatWaitsForTheDisplaySetsThePace) {
    FramePacer pacer(60, 60, true);
    const auto starts = run(pacer, 200, 16667us);  // each present came back a refresh later
    EXPECT_FALSE(pacer.selfPaced());
    EXPECT_EQ(lastGap(starts), 16667us);
}

TEST(FramePacer, APresentThatReturnsAtOnceIsPacedToTheFrameRate) {
    for (const bool claimsToWait : {true, false}) {
        FramePacer pacer(60, 60, claimsToWait);
        const auto starts = run(pacer, 200, 4ms);
        EXPECT_TRUE(pacer.selfPaced()) << claimsToWait;
        EXPECT_NEAR(std::chrono::duration<double>(lastGap(starts)).count(), 1.0 / 60, 1e-5);
        // Steady slots after the first frame, once the pacer has seen 30 frames come too fast
        // when the display claimed to wait.
        const double probe = claimsToWait ? 30 * (0.004 - 1.0 / 60) : 0;
        EXPECT_NEAR(std::chrono::duration<double>(starts.back() - starts.front()).count(),
                    199.0 / 60 + probe, 1e-4);
    }
}

TEST(FramePacer, ALongFrameStartsTheBeatAgainWithoutHurryingTheNext) {
    FramePacer pacer(60, 60, false);
    Clock::time_point start{1s};
    start = pacer.nextFrame(start, start + 2ms);
    const Clock::time_point late = start + 100ms;  // a stall
    const Clock::time_point next = pacer.nextFrame(start, late);
    EXPECT_EQ(next, late);
    EXPECT_EQ(pacer.nextFrame(next, next + 2ms) - next, 16666666ns);
}

TEST(FramePacer, FewerFramesThanTheDisplayShowsAreWaitedFor) {
    FramePacer pacer(30, 60, true);
    EXPECT_TRUE(pacer.selfPaced());
    EXPECT_NEAR(std::chrono::duration<double>(lastGap(run(pacer, 10, 16667us))).count(), 1.0 / 30,
                1e-5);
}

TEST(FramePacer, ZeroGoesAsFastAsItCanUntilAFrameIsNotPresented) {
    FramePacer pacer(0, 0, false);
    EXPECT_EQ(lastGap(run(pacer, 100, 3ms)), 3ms);
    Clock::time_point start{10s};
    start = pacer.nextFrame(start, start + 3ms, false);
    const Clock::time_point next = pacer.nextFrame(start, start + 3ms, false);
    EXPECT_NEAR(std::chrono::duration<double>(next - start).count(), 1.0 / 60, 1e-5);
}

// Frames that were not presented (a picture that did not change) say nothing of the present:
// with a display that sets the pace, the loop waits a refresh for them and no longer.
TEST(FramePacer, FramesNotPresentedWaitARefreshAndDoNotCountAsFast) {
    FramePacer pacer(60, 60, true);
    Clock::time_point start{1s};
    for (int k = 0; k < 100; ++k) {
        const Clock::time_point next = pacer.nextFrame(start, start + 1ms, false);
        EXPECT_NEAR(std::chrono::duration<double>(next - start).count(), 1.0 / 60, 1e-5);
        start = next;
    }
    EXPECT_FALSE(pacer.selfPaced());
    EXPECT_EQ(pacer.nextFrame(start, start + 16667us), start + 16667us);
}

}  // namespace
}  // namespace lapline
