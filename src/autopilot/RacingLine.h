#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"

namespace lapline {

// The road round a closed circuit as a driver reads it: points along the waypoint path,
// each with how far the road reaches either side, and the two lines a driver weighs within
// it: the shortest way round, and the way that bends least (wide into a bend, tight at its
// apex, wide out of it).
class RoadCorridor {
public:
    // How far the road reaches from a point in a level direction, up to a limit; nothing when
    // no edge is found that close.
    using EdgeFinder = std::function<std::optional<float>(Vec3 from, Vec3 direction, float limit)>;

    // `spacing` metres between points; `margin` kept from the road's edges.
    RoadCorridor(const std::vector<Vec3>& path, const EdgeFinder& edge, float spacing = 5,
                 float margin = 2.5f);

    size_t size() const { return base_.size(); }
    float spacing() const { return spacing_; }

private:
    friend class RacingLine;
    void relax(std::vector<float>& offsets, bool leastBending) const;
    float clampOffset(size_t i, float offset) const;

    float spacing_;
    std::vector<Vec3> base_, normals_;  // normals point to the right of the driving direction
    std::vector<float> left_, right_;   // room either side of base_
    std::vector<float> shortest_, smoothest_;  // the two lines, as offsets along normals_
};

// A line to drive within a corridor: `straightness` 1 is the shortest way round, 0 the one
// that bends least, and values between mix them.
class RacingLine {
public:
    struct Point {
        Vec3 position;
        Vec3 direction;                     // level, unit length
        float curvature = 0;                // 1 / radius, metres
        float roomLeft = 0, roomRight = 0;  // how far the road lets the line move sideways
    };

    RacingLine(const RoadCorridor& corridor, float straightness);

    size_t size() const { return points_.size(); }
    const Point& operator[](size_t i) const { return points_[i % points_.size()]; }
    float spacing() const { return spacing_; }

    // The index of the point nearest p, searched forward from `hint` (the last answer) over
    // a few points, so the search follows a car along the line.
    size_t follow(Vec3 p, size_t hint) const;
    // The index of the point nearest p on the whole line.
    size_t nearest(Vec3 p) const;
    // The point `metres` along the line from point i (between points, interpolated).
    Vec3 ahead(size_t i, float metres) const;

private:
    std::vector<Point> points_;
    float spacing_ = 1;
};

}  // namespace lapline
