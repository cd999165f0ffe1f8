#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace lapline {
namespace {

using namespace std::chrono_literals;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kPatience = 5;

// Frames, as fast as they go, until `frames` have run; the frame count each outcome was seen
// in, by what it says.
struct Watch {
    World& world;
    std::vector<std::pair<std::string, std::int64_t>> seen;

    std::function<void()> note(std::string what) {
        return [this, what] { seen.emplace_back(what, world.time().frameCount); };
    }
    void run(int frames) {
        for (int k = 0; k < frames; ++k)
            world.runFrame(kFrame);
    }
};

TEST(OutsideWork, HeadlessTheGameSeesAJobAtItsLatencyWhateverTheWorkTook) {
    // Work that finishes at once, after a few frames' worth of wall time, and long after the
    // frames would have passed its moment: all seen in the same frame, 0.1 s (6 frames) on.
    for (const auto workTakes : {0ms, 30ms, 300ms}) {
        World world;
        Watch watch{world, {}};
        world.runFrame(kFrame);  // frame 1
        const OutsideJob job = world.beginOutsideJob(0.1, kPatience);
        std::thread worker([&] {
            std::this_thread::sleep_for(workTakes);
            job.finish(watch.note("done"));
        });
        watch.run(10);
        worker.join();
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0].second, 7) << workTakes.count() << " ms";
    }
}

TEST(OutsideWork, NoSoonerThanTheNextFrameAndInTheOrderTheJobsBegan) {
    World world;
    Watch watch{world, {}};
    const OutsideJob first = world.beginOutsideJob(0, kPatience);
    const OutsideJob second = world.beginOutsideJob(0, kPatience);
    const OutsideJob later = world.beginOutsideJob(0, kPatience);
    second.finish(watch.note("second"));
    later.finish(watch.note("later"), 0.05);  // a timeout is seen when it ran out
    first.finish(watch.note("first"));
    EXPECT_TRUE(watch.seen.empty());
    watch.run(5);
    EXPECT_EQ(watch.seen, (std::vector<std::pair<std::string, std::int64_t>>{
                              {"first", 1}, {"second", 1}, {"later", 3}}));
}

TEST(OutsideWork, AJobThatOutlastsItsPatienceIsGivenUpAndACancelledOneHoldsNoFrame) {
    World world;
    Watch watch{world, {}};
    const OutsideJob stuck = world.beginOutsideJob(0.05, 0.2, watch.note("gave up"));
    const OutsideJob dropped = world.beginOutsideJob(0.05, 60, watch.note("never"));
    dropped.cancel();
    const auto start = std::chrono::steady_clock::now();
    watch.run(10);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(watch.seen, (std::vector<std::pair<std::string, std::int64_t>>{{"gave up", 3}}));
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 5s);
    stuck.finish(watch.note("too late"));
    dropped.finish(watch.note("cancelled"));
    watch.run(2);
    EXPECT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(world.outsideJobsAwaited(), 0u);
}

TEST(OutsideWork, InAWindowAJobIsSeenInTheFirstFrameAfterItFinished) {
    World world;
    world.setOutsideClock(OutsideClock::Wall);
    Watch watch{world, {}};
    const OutsideJob job = world.beginOutsideJob(10, kPatience);
    watch.run(3);  // nobody waits for it
    job.finish(watch.note("done"));
    watch.run(1);
    EXPECT_EQ(watch.seen, (std::vector<std::pair<std::string, std::int64_t>>{{"done", 4}}));
}

// What a runner that cannot wait inside a frame (a web page's) asks before each frame: the
// frame that reaches an unfinished job's moment is held until the job is done, never one
// before it, never under the wall clock, and no longer than the job's patience.
TEST(OutsideWork, TheFrameDueToSeeUnfinishedWorkIsTheOneThatWouldWait) {
    World world;
    const OutsideJob job = world.beginOutsideJob(0.05, kPatience);  // due in frame 3
    std::vector<bool> waits;
    for (int k = 0; k < 2; ++k) {
        waits.push_back(world.nextFrameWaits(kFrame));
        world.runFrame(kFrame);
    }
    waits.push_back(world.nextFrameWaits(kFrame));
    EXPECT_EQ(waits, (std::vector<bool>{false, false, true}));
    world.setOutsideClock(OutsideClock::Wall);
    EXPECT_FALSE(world.nextFrameWaits(kFrame));
    world.setOutsideClock(OutsideClock::Simulated);
    job.finish([] {});
    EXPECT_FALSE(world.nextFrameWaits(kFrame));

    const OutsideJob stuck = world.beginOutsideJob(0, 0.05);
    world.runFrame(kFrame);
    std::this_thread::sleep_for(60ms);
    EXPECT_FALSE(world.nextFrameWaits(kFrame)) << "past its patience, the frame gives it up";
}

TEST(OutsideWork, AFinishAfterTheWorldIsGoneIsDropped) {
    OutsideJob job;
    job.finish([] { FAIL() << "a job of no world ran"; });
    {
        World world;
        job = world.beginOutsideJob(0, kPatience);
    }
    bool ran = false;
    std::thread([&] { job.finish([&] { ran = true; }); }).join();
    EXPECT_FALSE(ran);
}

TEST(Chance, EachConsumerDrawsFromItsOwnGenerator) {
    auto draws = [](World& world, const char* consumer) {
        std::vector<int> out;
        for (int k = 0; k < 8; ++k)
            out.push_back(world.random(consumer).range(0, 1000000));
        return out;
    };
    World a, b;
    a.seedRandom(4);
    b.seedRandom(4);
    const auto race = draws(a, "race");
    draws(b, "creative pick");  // another consumer's draws move nothing of the race's
    EXPECT_EQ(draws(b, "race"), race);
    EXPECT_NE(draws(a, "creative pick"), race);
    b.seedRandom(5);
    EXPECT_NE(draws(b, "race"), race);
    b.seedRandom(4);  // seeding again starts every consumer over
    EXPECT_EQ(draws(b, "race"), race);
}

}  // namespace
}  // namespace lapline
