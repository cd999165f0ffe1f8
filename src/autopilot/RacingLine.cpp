#include "autopilot/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "race/PathLine.h"

namespace lapline {

namespace {

constexpr float kEdgeSearch = 40;  // metres either side of the path
constexpr float kNoEdgeRoom = 10;  // room assumed where no edge is found
constexpr float kAcross = 20;      // metres of path either side that set "across"
constexpr int kRelaxPasses = 400;

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// Curvature of the circle through a, b and c (1 / radius).
float curvatureThrough(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = flat(b - a), bc = flat(c - b), ca = flat(a - c);
    const float area2 = std::fabs(ab.x * bc.z - ab.z * bc.x);
    const float lengths = ab.length() * bc.length() * ca.length();
    return lengths > 1e-6f ? 2 * area2 / lengths : 0;
}

}  // namespace

RoadCorridor::RoadCorridor(const std::vector<Vec3>& path, const EdgeFinder& edge, float spacing,
                           float margin)
    : spacing_(spacing) {
    const PathLine line(path);
    if (line.nodeCount() < 3 || line.length() < spacing * 8)
        return;
    const auto count = static_cast<size_t>(std::round(line.length() / spacing));
    spacing_ = line.length() / static_cast<float>(count);
    for (size_t i = 0; i < count; ++i) {
        const float s = spacing_ * static_cast<float>(i);
        // Across the road square to the path as it runs over a stretch, not to its segment:
        // offsets from a path's corner would otherwise bunch up inside it.
        const Vec3 p = line.pointAt(s);
        const Vec3 d = flat(line.pointAt(s + kAcross) - line.pointAt(s - kAcross)).normalized();
        const Vec3 right{d.z, 0, -d.x};
        auto room = [&](Vec3 dir) {
            const auto hit = edge ? edge(p, dir, kEdgeSearch) : std::nullopt;
            return hit ? *hit - margin : kNoEdgeRoom;
        };
        base_.push_back(p);
        normals_.push_back(right);
        float r = room(right), l = room(right * -1);
        // A path point near an edge may leave room on one side only; where the road is
        // narrower than the margins, the line keeps to the path.
        if (l + r < 0)
            l = r = 0;
        right_.push_back(r);
        left_.push_back(l);
    }
    shortest_.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
        shortest_[i] = clampOffset(i, 0);
    smoothest_ = shortest_;
    relax(shortest_, false);
    relax(smoothest_, true);
}

float RoadCorridor::clampOffset(size_t i, float offset) const {
    return std::clamp(offset, -left_[i], right_[i]);
}

// Each pass moves every point toward where its neighbours would have it (halfway between
// them for the shortest line; where the fourth difference vanishes for the least bending),
// within its room. A whole bend settles slowly point by point, so the line is first shaped
// with every 16th point, then every 8th, and so on down to every point.
void RoadCorridor::relax(std::vector<float>& offsets, bool leastBending) const {
    const size_t n = offsets.size();
    for (size_t stride = 16; stride >= 1; stride /= 2) {
        const size_t m = n / stride;
        if (m < 8)
            continue;
        auto at = [&](size_t k) {
            const size_t i = (k % m) * stride;
            return base_[i] + normals_[i] * offsets[i];
        };
        for (int pass = 0; pass < kRelaxPasses; ++pass) {
            for (size_t k = 0; k < m; ++k) {
                const size_t i = k * stride;
                const Vec3 want =
                    leastBending
                        ? (at(k + m - 1) * 4 + at(k + 1) * 4 - at(k + m - 2) - at(k + 2)) / 6
                        : (at(k + m - 1) + at(k + 1)) / 2;
                offsets[i] = clampOffset(i, offsets[i] + 1.5f * dot(want - at(k), normals_[i]));
            }
        }
        // The points between take the offsets of the shaped ones, linearly.
        for (size_t k = 0; stride > 1 && k < m; ++k) {
            const size_t a = k * stride, b = ((k + 1) % m) * stride;
            const size_t span = k + 1 < m ? stride : n - a;
            for (size_t j = 1; j < span; ++j) {
                const float w = static_cast<float>(j) / static_cast<float>(span);
                offsets[a + j] = clampOffset(a + j, offsets[a] + (offsets[b] - offsets[a]) * w);
            }
        }
    }
}

RacingLine::RacingLine(const RoadCorridor& c, float straightness) : spacing_(c.spacing_) {
    const size_t n = c.size();
    const float t = std::clamp(straightness, 0.0f, 1.0f);
    std::vector<float> offsets(n);
    points_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        offsets[i] = t * c.shortest_[i] + (1 - t) * c.smoothest_[i];
        points_[i].position = c.base_[i] + c.normals_[i] * offsets[i];
    }
    for (size_t i = 0; i < n; ++i) {
        Point& p = points_[i];
        const Vec3 before = (*this)[i + n - 2].position, after = (*this)[i + 2].position;
        p.direction = flat(after - before).normalized();
        p.curvature = curvatureThrough(before, p.position, after);
        p.roomRight = c.right_[i] - offsets[i];
        p.roomLeft = c.left_[i] + offsets[i];
    }
}

size_t RacingLine::follow(Vec3 p, size_t hint) const {
    if (points_.empty())
        return 0;
    size_t best = hint % points_.size();
    float bestD = flat(points_[best].position - p).lengthSquared();
    for (size_t k = 1; k < 12; ++k) {
        const size_t i = (hint + k) % points_.size();
        const float d = flat(points_[i].position - p).lengthSquared();
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

size_t RacingLine::nearest(Vec3 p) const {
    size_t best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points_.size(); ++i) {
        const float d = flat(points_[i].position - p).lengthSquared();
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

Vec3 RacingLine::ahead(size_t i, float metres) const {
    if (points_.empty())
        return {};
    const float steps = std::max(metres, 0.0f) / spacing_;
    const auto whole = static_cast<size_t>(steps);
    const float part = steps - static_cast<float>(whole);
    return lerp((*this)[i + whole].position, (*this)[i + whole + 1].position, part);
}

}  // namespace lapline
