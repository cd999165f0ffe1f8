#include "scenes/Autopilot.h"

#include <cmath>

#include "engine/core/World.h"

namespace lapline {

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// Closest point to p on segment a-b, as the fraction along it.
float along(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = flat(b - a);
    const float len2 = ab.lengthSquared();
    if (len2 < 1e-6f)
        return 0;
    return std::clamp(dot(flat(p - a), ab) / len2, 0.0f, 1.0f);
}
}  // namespace

Autopilot::Autopilot(World& world, int controlMode)
    : world_(world), mode_(controlMode), screen_(OnScreenControls::of(world)) {}

bool Autopilot::findCar() {
    if (car_ && car_->activeInHierarchy())
        return true;
    car_ = world_.findWithTag("Player");
    nodes_.clear();
    if (SceneObject* path = world_.find("Path")) {
        for (const Transform* node : path->transform().children())
            nodes_.push_back(node->position());
    }
    segment_ = nodes_.empty() ? 0 : nodes_.size() - 1;  // the grid lies before node 0
    return car_ && nodes_.size() >= 2;
}

Vec3 Autopilot::aimPoint(Vec3 position) {
    const size_t n = nodes_.size();
    auto node = [&](size_t k) { return nodes_[k % n]; };
    auto distanceTo = [&](size_t s) {
        const Vec3 a = node(s), b = node(s + 1);
        const Vec3 q = lerp(a, b, along(position, a, b));
        return flat(q - position).length();
    };
    // Follow the car forward along the path; it never jumps more than a few segments a frame.
    for (int step = 0; step < 4; ++step) {
        const size_t next = (segment_ + 1) % n;
        if (distanceTo(next) <= distanceTo(segment_))
            segment_ = next;
        else
            break;
    }
    float ahead = kLookAhead;
    size_t s = segment_;
    Vec3 from = lerp(node(s), node(s + 1), along(position, node(s), node(s + 1)));
    for (size_t guard = 0; guard < n; ++guard) {
        const Vec3 to = node(s + 1);
        const float left = flat(to - from).length();
        if (left >= ahead)
            return from + (to - from) * (ahead / std::max(left, 1e-3f));
        ahead -= left;
        from = to;
        s = (s + 1) % n;
    }
    return from;
}

float Autopilot::speedKmh(Vec3 position) {
    const float frameTime = world_.time().unscaledFrameTime;
    const float kmh = havePosition_ && frameTime > 0
                          ? flat(position - lastPosition_).length() / frameTime * 3.6f
                          : 0.0f;
    lastPosition_ = position;
    havePosition_ = true;
    return kmh;
}

void Autopilot::fill(InputFrame& frame) {
    frame.keysHeld.clear();
    frame.acceleration = {0, -1, 0};
    if (!findCar())
        return;
    const Transform& t = car_->transform();
    const Vec3 to = flat(aimPoint(t.position()) - t.position());
    const Vec3 heading = flat(t.forward()).normalized();
    if (to.lengthSquared() < 1e-4f || heading.lengthSquared() < 0.5f)
        return;
    const Vec3 dir = to.normalized();
    // Positive yaw turns +Z toward +X: the bearing is positive when the aim is to the right.
    bearing_ = std::atan2(heading.z * dir.x - heading.x * dir.z, dot(heading, dir)) * kRadToDeg;

    // Throttle, except a brake when a sharp turn comes up fast, as a player would.
    const float turn = std::fabs(bearing_);
    const float kmh = speedKmh(t.position());
    frame.keysHeld.insert(turn > kBrakeTurn && kmh > kBrakeAboveKmh ? "down" : "up");

    const float wanted = std::clamp(bearing_ / kFullLockBearing, -1.0f, 1.0f);
    if (mode_ == 1) {
        // Tilting the device to the right steers right.
        frame.acceleration = {wanted * kFullTilt, -0.85f, 0};
        return;
    }
    if (mode_ == 2) {
        // The on-screen wheel, turned as a finger would turn it.
        screen_.steeringWheel = wanted;
        return;
    }
    // Keys steer all or nothing: hold one for the share of frames that matches the
    // steering wanted (a running sum, so the average follows it closely).
    steerSum_ += std::fabs(wanted);
    if (steerSum_ >= 1.0f) {
        steerSum_ -= 1.0f;
        frame.keysHeld.insert(wanted > 0 ? "right" : "left");
    }
}

}  // namespace lapline
