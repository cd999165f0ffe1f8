#include "race/PathLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lapline {

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

PathLine::PathLine(std::vector<Vec3> nodes) : nodes_(std::move(nodes)) {
    start_.reserve(nodes_.size());
    for (size_t k = 0; k < nodes_.size(); ++k) {
        start_.push_back(length_);
        length_ += flat(nodes_[(k + 1) % nodes_.size()] - nodes_[k]).length();
    }
}

float PathLine::wrap(float s) const {
    if (length_ <= 0)
        return 0;
    s = std::fmod(s, length_);
    return s < 0 ? s + length_ : s;
}

float PathLine::ahead(float a, float b) const {
    float d = wrap(b - a);
    return d > length_ / 2 ? d - length_ : d;
}

size_t PathLine::segmentAt(float s) const {
    s = wrap(s);
    const auto after = std::upper_bound(start_.begin(), start_.end(), s);
    return static_cast<size_t>(std::max<std::ptrdiff_t>(after - start_.begin() - 1, 0));
}

float PathLine::locate(Vec3 point) const {
    std::vector<int> all(nodes_.size());
    std::iota(all.begin(), all.end(), 0);
    return locate(point, all);
}

float PathLine::locate(Vec3 point, const std::vector<int>& segments) const {
    const auto n = static_cast<int>(nodes_.size());
    if (n < 2)
        return 0;
    float best = std::numeric_limits<float>::max(), bestS = 0;
    for (const int segment : segments) {
        const auto k = static_cast<size_t>((segment % n + n) % n);
        const Vec3 a = nodes_[k], b = nodes_[(k + 1) % nodes_.size()];
        const Vec3 ab = flat(b - a);
        const float len2 = ab.lengthSquared();
        const float t = len2 > 1e-6f ? std::clamp(dot(flat(point - a), ab) / len2, 0.0f, 1.0f) : 0;
        const float d = flat(point - (a + (b - a) * t)).lengthSquared();
        if (d < best) {
            best = d;
            bestS = start_[k] + t * std::sqrt(len2);
        }
    }
    return wrap(bestS);
}

Vec3 PathLine::pointAt(float s) const {
    if (nodes_.empty())
        return {};
    s = wrap(s);
    const size_t k = segmentAt(s);
    const Vec3 a = nodes_[k], b = nodes_[(k + 1) % nodes_.size()];
    const float len = flat(b - a).length();
    return len > 1e-6f ? lerp(a, b, std::clamp((s - start_[k]) / len, 0.0f, 1.0f)) : a;
}

Vec3 PathLine::directionAt(float s) const {
    if (nodes_.size() < 2)
        return Vec3::forward();
    const size_t k = segmentAt(s);
    const Vec3 d = flat(nodes_[(k + 1) % nodes_.size()] - nodes_[k]);
    return d.lengthSquared() > 1e-6f ? d.normalized() : Vec3::forward();
}

}  // namespace lapline
