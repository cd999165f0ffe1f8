#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "gamedata/LevelData.h"

// What the track's dressing and the scenery round it share: repeatable scatter, colour
// variation, and where the road and the fences are.
namespace lapline::dressing {

constexpr float kWallThickness = 0.3f;

// A small deterministic generator: the scenery is the same every run and draws on none of
// the world's generators.
class Scatter {
public:
    explicit Scatter(std::uint64_t seed) : state_(seed) {}
    float next();
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

// A repeatable value in 0 ... 1 for a pair of numbers.
float hash(int a, int b);
// The colour a little lighter or darker: t in 0 ... 1 picks where within +-amount.
Color vary(Color c, float amount, float t);
Vec3 flat(Vec3 v);
// Level distance from p to a closed line, and the nearest point on it.
float distanceToLoop(Vec3 p, const std::vector<Vec3>& loop, Vec3* nearest = nullptr);
// Every fence point's direction away from the road, level.
std::vector<Vec3> outwardDirections(const LevelData::Fence& fence,
                                    const std::vector<Vec3>& centerline);

}  // namespace lapline::dressing
