#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace lapline {

// The engine's random source: seeded, so headless runs repeat exactly.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }
    // The seed of one consumer's generator: the same seed and name always give the same one,
    // other names give unrelated ones.
    static uint64_t seedFor(uint64_t seed, std::string_view consumer);

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [min, max].
    float range(float min, float max);
    // Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace lapline
