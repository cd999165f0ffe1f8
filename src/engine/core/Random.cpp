#include "engine/core/Random.h"

#include "engine/core/Hash.h"
#include "engine/math/UniformDraw.h"

namespace lapline {

uint64_t Random::seedFor(uint64_t seed, std::string_view consumer) {
    return splitMix64(seed ^ splitMix64(fnv1a(consumer)));
}

int Random::range(int minInclusive, int maxExclusive) {
    return uniform::integer(engine_, minInclusive, maxExclusive);
}

float Random::range(float min, float max) {
    return uniform::real(engine_, min, max);
}

}  // namespace lapline
