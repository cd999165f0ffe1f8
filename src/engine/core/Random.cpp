#include "engine/core/Random.h"

#include "engine/math/UniformDraw.h"

namespace lapline {

namespace {

// The finaliser of SplitMix64: every bit of the input moves about half the bits out.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t Random::seedFor(uint64_t seed, std::string_view consumer) {
    uint64_t name = 0xcbf29ce484222325ull;  // FNV-1a
    for (const char c : consumer)
        name = (name ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return mix(seed ^ mix(name));
}

int Random::range(int minInclusive, int maxExclusive) {
    return uniform::integer(engine_, minInclusive, maxExclusive);
}

float Random::range(float min, float max) {
    return uniform::real(engine_, min, max);
}

}  // namespace lapline
