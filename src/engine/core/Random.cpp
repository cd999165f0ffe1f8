#include "engine/core/Random.h"

#include "engine/math/UniformDraw.h"

namespace lapline {

int Random::range(int minInclusive, int maxExclusive) {
    return uniform::integer(engine_, minInclusive, maxExclusive);
}

float Random::range(float min, float max) {
    return uniform::real(engine_, min, max);
}

}  // namespace lapline
