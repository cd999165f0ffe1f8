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

TEST(FramePacer, ZeroGoesAsFastAsItCanUnlessTheWindowIsHidden) {
    FramePacer pacer(0, 0, false);
    EXPECT_EQ(lastGap(run(pacer, 100, 3ms)), 3ms);
    pacer.setHidden(true);
    EXPECT_NEAR(std::chrono::duration<double>(lastGap(run(pacer, 3, 3ms))).count(), 1.0 / 60, 1e-5);
}

}  // namespace
}  // namespace lapline
