#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

// Numbers drawn from a random engine the same way with every standard library. The
// standard's distributions and std::shuffle leave their algorithms to the library, so the
// same engine gives a desktop build and a web page different races.
namespace lapline::uniform {

// 64 random bits: one draw of a 64-bit engine, two of a 32-bit one (high half first).
template <class Engine>
std::uint64_t bits(Engine& engine) {
    constexpr std::uint64_t all32 = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint64_t all64 = std::numeric_limits<std::uint64_t>::max();
    static_assert(Engine::min() == 0 && (Engine::max() == all32 || Engine::max() == all64),
                  "an engine that gives every value of 32 or 64 bits");
    if constexpr (Engine::max() == all64) {
        return engine();
    } else {
        const std::uint64_t high = engine();
        return high << 32 | engine();
    }
}

// Uniform in [0, n), for n > 0: draws that would favour the low numbers are drawn again.
template <class Engine>
std::uint64_t below(Engine& engine, std::uint64_t n) {
    // The first 2^64 mod n values would make those numbers one more likely than the rest.
    const std::uint64_t skipped = (0 - n) % n;
    for (;;) {
        const std::uint64_t r = bits(engine);
        if (r >= skipped)
            return r % n;
    }
}

// Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
template <class Engine>
int integer(Engine& engine, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const auto span = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(engine, span)));
}

// Uniform in [0, 1): the top 24 bits, which a float holds exactly.
template <class Engine>
float unit(Engine& engine) {
    return static_cast<float>(bits(engine) >> 40) * 0x1p-24f;
}

// Uniform in [min, max]; min when the range is empty.
template <class Engine>
float real(Engine& engine, float min, float max) {
    if (max <= min)
        return min;
    return min + (max - min) * unit(engine);
}

// Fisher-Yates, from the back: every order equally likely.
template <class RandomIt, class Engine>
void shuffle(RandomIt first, RandomIt last, Engine& engine) {
    for (auto n = std::distance(first, last); n > 1; --n) {
        const auto k = static_cast<decltype(n)>(below(engine, static_cast<std::uint64_t>(n)));
        using std::swap;
        swap(first[n - 1], first[k]);
    }
}

}  // namespace lapline::uniform
