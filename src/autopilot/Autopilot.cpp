#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"
#include "engine/vehicle/CarController.h"

namespace lapline {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kCornerGrip = 0.75f;  // share of the tyres' grip used in a bend
constexpr float kBrakeGrip = 0.6f;    // share of the brakes' or tyres' limit used to slow
constexpr float kPassGap = 3.8f;      // metres sideways from a car being passed
constexpr float kTiltDeadZone = 0.05f, kTiltFullLock = 0.5f;  // as the car reads the tilt

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

Vec3 rightOf(Vec3 forward) {
    return {forward.z, 0, -forward.x};
}

}  // namespace

Autopilot::Autopilot(World& world, int controlMode)
    : world_(world), mode_(controlMode), screen_(OnScreenControls::of(world)) {}

bool Autopilot::findCar() {
    if (car_ && car_->activeInHierarchy() && line_)
        return line_->size() > 0;
    car_ = world_.findWithTag("Player");
    controller_ = car_ ? car_->getComponent<CarController>() : nullptr;
    SceneObject* path = world_.find("Path");
    if (!controller_ || !path)
        return false;
    body_ = car_->getComponent<RigidBody>();
    others_.clear();
    for (CarController* other : world_.findComponents<CarController>()) {
        if (other != controller_)
            others_.push_back({other, other->getComponent<RigidBody>()});
    }
    SceneObject* clock = world_.find("TimeText");
    clock_ = clock ? clock->getComponent<TextLabel>() : nullptr;
    std::vector<Vec3> nodes;
    for (const Transform* node : path->transform().children())
        nodes.push_back(node->position());
    // The fences, as the player sees them either side of the road.
    const Physics* physics = Physics::of(world_);
    const RoadCorridor road(
        nodes, [physics](Vec3 from, Vec3 direction, float limit) -> std::optional<float> {
            if (!physics)
                return std::nullopt;
            const auto hit = physics->raycastTrack(from + Vec3{0, 0.2f, 0}, direction, limit);
            return hit ? std::optional<float>(hit->distance) : std::nullopt;
        });
    // The line that suits the car: the shortest way round where the bends never hold it
    // back, the smoothest where they do, and a mix between.
    float best = std::numeric_limits<float>::max();
    line_.reset();
    for (const float straightness : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        RacingLine line(road, straightness);
        std::vector<float> speeds = speedsOn(line);
        const float time = lapTime(line, speeds);
        if (line.size() > 0 && time < best) {
            best = time;
            line_.emplace(std::move(line));
            speeds_ = std::move(speeds);
        }
    }
    located_ = false;
    return line_ && line_->size() > 0;
}

std::vector<float> Autopilot::speedsOn(const RacingLine& line) const {
    const CarSettings& car = controller_->settings;
    const size_t n = line.size();
    const float top = car.topSpeedKmh / 3.6f;
    const float cornering = kCornerGrip * car.grip * kGravity;
    const float braking = kBrakeGrip * std::min(car.brakeForce / car.mass, car.grip * kGravity);
    std::vector<float> speeds(n, top);
    for (size_t i = 0; i < n; ++i) {
        const float k = line[i].curvature;
        if (k > 1e-5f)
            speeds[i] = std::min(top, std::sqrt(cornering / k));
    }
    for (int round = 0; round < 2; ++round) {
        for (size_t k = n; k-- > 0;) {
            const float next = speeds[(k + 1) % n];
            speeds[k] = std::min(speeds[k], std::sqrt(next * next + 2 * braking * line.spacing()));
        }
    }
    return speeds;
}

float Autopilot::lapTime(const RacingLine& line, const std::vector<float>& speeds) const {
    const CarSettings& car = controller_->settings;
    const size_t n = line.size();
    const float top = car.topSpeedKmh / 3.6f;
    float v = speeds.empty() ? 0 : speeds[0], time = 0;
    for (int round = 0; round < 2; ++round) {
        time = 0;
        for (size_t i = 0; i < n; ++i) {
            // The engine pulls fully up to three quarters of the top speed, then less.
            const float pull = car.engineForce * std::clamp((top - v) / (0.25f * top), 0.0f, 1.0f);
            const float accel = std::max((pull - car.airDrag * v * v) / car.mass, 0.0f);
            const float next =
                std::min(speeds[(i + 1) % n], std::sqrt(v * v + 2 * accel * line.spacing()));
            time += 2 * line.spacing() / std::max(v + next, 0.1f);
            v = next;
        }
    }
    return time;
}

bool Autopilot::raceRunning() const {
    // The race clock shows from the start signal on.
    return !clock_ || !clock_->text().empty();
}

float Autopilot::targetSpeed(float speed) const {
    // What the next stretch allows, looking as far ahead as a moment's reaction covers.
    const auto points = static_cast<size_t>((speed * 0.3f + 5) / line_->spacing()) + 1;
    float lowest = speeds_[index_ % speeds_.size()];
    for (size_t k = 1; k <= points; ++k)
        lowest = std::min(lowest, speeds_[(index_ + k) % speeds_.size()]);
    return lowest;
}

float Autopilot::passingShift(float seconds, bool& blocked) {
    blocked = false;
    const Transform& t = car_->transform();
    const Vec3 forward = flat(t.forward()).normalized();
    const RacingLine::Point& here = (*line_)[index_];
    const Vec3 across = rightOf(here.direction);
    const float mine = dot(flat(t.position() - here.position), across);
    const Vec3 velocity = body_ ? body_->velocity() : Vec3{};
    // Where across the road the car may go: the road's edges, and clear of cars beside it.
    float lo = -here.roomLeft, hi = here.roomRight;
    std::optional<float> pass;
    float nearest = 1e9f;
    for (const auto& [other, body] : others_) {
        if (!other || !other->sceneObject().activeInHierarchy())
            continue;
        const Vec3 r = flat(other->transform().position() - t.position());
        const float ahead = dot(r, forward);
        if (ahead < -6 || ahead > 40)
            continue;
        const float theirs = mine + dot(r, across);
        const bool inTheWay = std::fabs(theirs - mine) < kPassGap;
        // A car beside or just ahead bounds where this one may go: it stays on its side.
        if (ahead < 12 && std::fabs(theirs - mine) < kPassGap + 1) {
            if (theirs > mine)
                hi = std::min(hi, theirs - kPassGap);
            else
                lo = std::max(lo, theirs + kPassGap);
        }
        if (ahead < 4 || !inTheWay || ahead > nearest)
            continue;
        const float closing = dot(velocity - (body ? body->velocity() : Vec3{}), forward);
        if (closing < 0.5f)
            continue;
        nearest = ahead;
        // Pass on the side this car is already on, or on the other when that has no room.
        const bool left = theirs >= mine ? theirs - kPassGap > -here.roomLeft
                                         : !(theirs + kPassGap < here.roomRight);
        pass = theirs + (left ? -kPassGap : kPassGap);
        blocked = ahead < 6 + closing;
    }
    float wanted = std::clamp(pass.value_or(0.0f), lo, hi);
    if (lo > hi)
        wanted = (lo + hi) / 2;  // squeezed: the middle of what is left
    if (blocked && pass)
        blocked = std::fabs(wanted - *pass) > 1;  // the gap is not there yet
    // Move across at a few metres a second, as a player eases out to pass.
    const float rate = 4.0f * seconds;
    shift_ += std::clamp(wanted - shift_, -rate, rate);
    return shift_;
}

Autopilot::Steer Autopilot::decide(float seconds) {
    const Transform& t = car_->transform();
    const Vec3 position = t.position();
    index_ = located_ ? line_->follow(position, index_) : line_->nearest(position);
    located_ = true;
    const float speed = controller_->speedKmh() / 3.6f;  // as the speedometer shows it
    const CarSettings& car = controller_->settings;

    Steer steer;
    bool blocked = false;
    const float shift = passingShift(seconds, blocked);
    const float look = std::clamp(0.45f * speed + 6, 8.0f, 26.0f);
    const size_t aimIndex = index_ + static_cast<size_t>(look / line_->spacing());
    const Vec3 aim = line_->ahead(index_, look) + rightOf((*line_)[aimIndex].direction) * shift;

    // Pure pursuit: the arc through the aim point, turned into a steering angle.
    const Vec3 heading = flat(t.forward()).normalized();
    const Vec3 to = flat(aim - position);
    const float distanceToAim = std::max(to.length(), 1.0f);
    const Vec3 dir = to / distanceToAim;
    const float sinAngle = heading.z * dir.x - heading.x * dir.z;  // positive: aim to the right
    const float curvature = 2 * sinAngle / distanceToAim;
    const float wheelbase = car.frontAxle - car.rearAxle;
    const float angle = std::atan(curvature * wheelbase) * kRadToDeg;
    steer.wanted = std::clamp(angle / controller_->steerLock(speed), -1.0f, 1.0f);
    if (dot(heading, dir) < 0)  // facing away: turn round the shorter way
        steer.wanted = sinAngle >= 0 ? 1.0f : -1.0f;

    const float target = targetSpeed(speed);
    steer.throttle = speed < target && !blocked;
    steer.brake = speed > target + 1.5f || (blocked && speed > 3);

    // Stuck against something: back out, wheels turned the other way, then go again.
    if (reverseFor_ > 0) {
        reverseFor_ -= seconds;
        steer = {-steer.wanted, true, false, false};
    } else if (steer.throttle && speed < 1) {
        stuckFor_ += seconds;
        if (stuckFor_ > 1.0f) {
            stuckFor_ = 0;
            reverseFor_ = 1.5f;
        }
    } else {
        stuckFor_ = 0;
    }
    return steer;
}

void Autopilot::apply(const Steer& steer, InputFrame& frame) {
    if (steer.reverse || steer.brake)
        frame.keysHeld.insert("down");
    else if (steer.throttle)
        frame.keysHeld.insert("up");

    if (mode_ == 1) {
        // Tilting the device to the right steers right.
        const float w = steer.wanted;
        const float x =
            std::fabs(w) < 1e-3f
                ? 0
                : std::copysign(kTiltDeadZone + std::fabs(w) * (kTiltFullLock - kTiltDeadZone), w);
        frame.acceleration = {x, -std::sqrt(std::max(0.0f, 1 - x * x)), 0};
        return;
    }
    if (mode_ == 2) {
        screen_.steeringWheel = steer.wanted;  // turned as a finger would turn it
        return;
    }
    // Keys turn the wheels toward full lock while held and back to straight when let go: hold
    // the key that moves the wheels, as seen, toward where they should be.
    const float now = controller_->steering();
    const float want = steer.wanted;
    constexpr float kClose = 0.04f;
    const char* key = nullptr;
    if (want > now + kClose)
        key = now < 0 && want <= 0 ? nullptr : "right";
    else if (want < now - kClose)
        key = now > 0 && want >= 0 ? nullptr : "left";
    else if (std::fabs(want) > kClose && std::fabs(now) < std::fabs(want))
        key = want > 0 ? "right" : "left";
    if (key)
        frame.keysHeld.insert(key);
}

void Autopilot::fill(InputFrame& frame) {
    frame.keysHeld.clear();
    frame.acceleration = {0, -1, 0};
    if (mode_ == 2)
        screen_.steeringWheel = 0;
    if (!findCar() || !raceRunning())
        return;
    apply(decide(world_.time().unscaledFrameTime), frame);
}

void Autopilot::fillOver(InputFrame& frame) {
    const auto keys = frame.keysHeld;
    fill(frame);
    frame.keysHeld.insert(keys.begin(), keys.end());
}

}  // namespace lapline
