#include "engine/core/Random.h"

namespace lapline {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float Random::range(float min, float max) {
    if (max <= min)
        return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(engine_);
}

}  // namespace lapline
