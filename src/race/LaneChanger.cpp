/*
 * Decides at short intervals whether a computer-driven car should pull out, and switches its
 * waypoint follower to another lane's path. onFrame runs the timers and preconditions,
 * blockedAhead looks for a slower car in front, and laneFree vets a neighbouring lane before
 * moveTo makes the switch. Both checks measure positions on the ground plane and go through
 * anyOther, which leaves out the car itself and inactive cars.
 */
#include "race/LaneChanger.h"

#include <cmath>

#include "engine/core/World.h"
#include "race/AICarController.h"

namespace lapline {

namespace {

constexpr float kSeeAhead = 25;    // metres
constexpr float kCarWidth = 2.2f;  // a car this far to the side is in another lane
constexpr float kClosing = 0.5f;   // m/s faster than the car ahead before pulling out

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

Vec3 velocityOf(const CarController& car) {
    return car.transform().forward() * car.forwardSpeed();
}

}  // namespace

template <class Visit>
bool LaneChanger::anyOther(Visit visit) const {
    for (const auto& other : field) {
        if (other && other.get() != car_.get() && other->sceneObject().activeInHierarchy() &&
            visit(*other))
            return true;
    }
    return false;
}

void LaneChanger::onFirstFrame() {
    follower_ = getComponent<AICarController>();
    car_ = getComponent<CarController>();
}

void LaneChanger::moveTo(int index) {
    if (index < 0 || index >= static_cast<int>(lanes.size()) || !lanes[index].path || !follower_)
        return;
    lane = index;
    Transform& path = *lanes[index].path;
    follower_->pathNodeArray = &path;
    const auto target = static_cast<size_t>(follower_->currentTarget);
    // Without this the pivot would keep aiming at the old lane's node until the follower reached
    // its next one.
    if (follower_->temp && target < path.childCount()) {
        if (auto* pivot = follower_->temp->getComponent<SmoothLookAt>())
            pivot->target = &path.child(target);
    }
}

// A car 15 m ahead and 1 m to the side blocks when this one does 30 m/s and the other 28, as the
// gap closes at 2 m/s. At equal speeds it does not, so the car just follows.
bool LaneChanger::blockedAhead() const {
    const Vec3 forward = flat(transform().forward()).normalized();
    // A quarter turn on the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 mine = velocityOf(*car_);
    return anyOther([&](const CarController& other) {
        const Vec3 r = flat(other.transform().position() - transform().position());
        const float ahead = dot(r, forward);
        return ahead >= 2 && ahead <= kSeeAhead && std::fabs(dot(r, right)) <= kCarWidth &&
               dot(mine - velocityOf(other), forward) > kClosing;
    });
}

bool LaneChanger::laneFree(int index) const {
    const Vec3 forward = flat(transform().forward()).normalized();
    const Vec3 right{forward.z, 0, -forward.x};
    // Sideways distance of the move, positive to the right. With a shift of 3.5, a car alongside
    // at 1 m is 2.5 m from the new lane and passes the width test, but it lies in between and the
    // second test rejects the move.
    const float shift = lanes[index].offset - lanes[lane].offset;
    return !anyOther([&](const CarController& other) {
        const Vec3 r = flat(other.transform().position() - transform().position());
        const float ahead = dot(r, forward), side = dot(r, right);
        // Someone in that lane near by, or in between: the move must not cut across a car
        // alongside.
        return (ahead > -15 && ahead < kSeeAhead && std::fabs(side - shift) < kCarWidth) ||
               (std::fabs(ahead) < 6 && side * shift > 0 && std::fabs(side) < std::fabs(shift));
    });
}

void LaneChanger::onFrame() {
    const float dt = world().time().frameTime;
    settle_ -= dt;
    untilLook_ -= dt;
    if (untilLook_ > 0 || settle_ > 0 || lanes.size() < 2 || !follower_ || !car_ ||
        !follower_->isAI || !car_->canControl)
        return;
    untilLook_ = kLookEvery;
    if (!blockedAhead())
        return;
    // The neighbouring lane toward the middle of the road first, then the other.
    const int count = static_cast<int>(lanes.size());
    // Of three lanes, lane 0 tries 1 first and lane 2 tries 1; the middle lane tries 0 and then 2.
    // The range test below drops neighbours past the edge.
    const int inward = lane * 2 + 1 < count ? 1 : -1;
    for (const int index : {lane + inward, lane - inward}) {
        if (index >= 0 && index < count && laneFree(index)) {
            moveTo(index);
            // Set only after a move, so a car that found no free lane looks again after
            // kLookEvery.
            settle_ = kSettle;
            return;
        }
    }
}

}  // namespace lapline
