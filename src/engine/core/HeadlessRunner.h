#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/World.h"

namespace lapline {

// Runs a world without a display: a fixed frame time, as fast as the CPU allows. With the same
// seed and inputs a run repeats exactly.
class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, uint64_t seed = 1, float frameTime = 1.0f / 60.0f)
        : world_(world), frameTime_(frameTime) {
        world_.seedRandom(seed);
    }

    float frameTime() const { return frameTime_; }
    void runFrames(int64_t frames) {
        for (int64_t i = 0; i < frames && !world_.quitRequested(); ++i)
            world_.runFrame(frameTime_);
    }
    // Frames until done() holds or the world quits; false if maxFrames ran out first.
    bool runUntil(const std::function<bool()>& done, int64_t maxFrames) {
        for (int64_t i = 0; i < maxFrames; ++i) {
            if (done() || world_.quitRequested())
                return true;
            world_.runFrame(frameTime_);
        }
        return done();
    }

private:
    World& world_;
    float frameTime_;
};

}  // namespace lapline
