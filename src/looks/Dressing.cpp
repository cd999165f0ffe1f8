#include "looks/Dressing.h"

#include <algorithm>
#include <limits>

#include "engine/core/Hash.h"

namespace lapline::dressing {

float Scatter::next() {
    state_ += 0x9e3779b97f4a7c15ull;
    const std::uint64_t z = splitMix64(state_);
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float hash(int a, int b) {
    Scatter s(static_cast<std::uint64_t>(a) * 73856093u ^
              static_cast<std::uint64_t>(b) * 19349663u);
    return s.next();
}

Color vary(Color c, float amount, float t) {
    return shade(c, 1 + amount * (2 * t - 1));
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

float distanceToLoop(Vec3 p, const std::vector<Vec3>& loop, Vec3* nearest) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vec3 a = flat(loop[i]), b = flat(loop[(i + 1) % loop.size()]);
        const Vec3 ab = b - a;
        const float len2 = ab.lengthSquared();
        const float t = len2 > 0 ? std::clamp(dot(flat(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = a + ab * t;
        const float d = (flat(p) - q).length();
        if (d < best) {
            best = d;
            if (nearest)
                *nearest = q;
        }
    }
    return best;
}

std::vector<Vec3> outwardDirections(const LevelData::Fence& fence,
                                    const std::vector<Vec3>& centerline) {
    std::vector<Vec3> out;
    for (const Vec3& p : fence.points) {
        Vec3 q;
        distanceToLoop(p, centerline, &q);
        Vec3 d = flat(p) - q;
        out.push_back(d.lengthSquared() > 1e-6f ? d.normalized() : Vec3::right());
    }
    return out;
}

}  // namespace lapline::dressing
