#pragma once

#include <vector>

#include "engine/math/Vec.h"

namespace lapline {

// The waypoint path as a closed line on the ground: node 0 -> 1 -> ... -> N-1 -> 0, measured
// in metres along it from node 0 (heights are ignored). Segment k runs from node k to k + 1.
class PathLine {
public:
    explicit PathLine(std::vector<Vec3> nodes);

    size_t nodeCount() const { return nodes_.size(); }
    float length() const { return length_; }
    // Distance along the line at which node k sits.
    float nodeDistance(size_t k) const { return start_[k % start_.size()]; }

    // Where along the line the point lies: the closest point of every segment, or of the
    // segments listed (indices wrap); of equally close ones the first listed.
    float locate(Vec3 point) const;
    float locate(Vec3 point, const std::vector<int>& segments) const;
    // The point at distance s (wrapped), at the height of the line there.
    Vec3 pointAt(float s) const;
    // The driving direction there, level and unit length.
    Vec3 directionAt(float s) const;
    // s wrapped into [0, length).
    float wrap(float s) const;
    // b - a along the line, wrapped into (-length/2, length/2].
    float ahead(float a, float b) const;

private:
    size_t segmentAt(float s) const;

    std::vector<Vec3> nodes_;
    std::vector<float> start_;  // distance of node k from node 0
    float length_ = 0;
};

}  // namespace lapline
