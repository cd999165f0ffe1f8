#include "engine/ui/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace lapline {

namespace {
// Inside this fraction of the wheel's radius a finger does not turn it.
constexpr float kDeadCentre = 0.15f;
// The gamepad stick turns the wheel once it is this far off centre.
constexpr float kStickDeadZone = 0.15f;
}  // namespace

std::optional<float> SteeringWheel::bearing(const PointerEvent& e) {
    const Vec2 offset = e.position - e.rect.center();
    const float radius = std::min(e.rect.width, e.rect.height) * 0.5f;
    if (std::hypot(offset.x, offset.y) < radius * kDeadCentre)
        return std::nullopt;
    return std::atan2(offset.y, offset.x) * kRadToDeg;
}

void SteeringWheel::pointerDown(const PointerEvent& e) {
    if (finger_)
        return;  // the first finger on the wheel turns it
    finger_ = e.fingerId;
    lastBearing_ = bearing(e);
}

void SteeringWheel::pointerDrag(const PointerEvent& e) {
    if (finger_ != e.fingerId)
        return;
    const std::optional<float> now = bearing(e);
    if (now && lastBearing_) {
        // The shorter way round; counter-clockwise on the screen turns left.
        const float swept = std::remainder(*now - *lastBearing_, 360.0f);
        setAngle(angle_ - swept);
    }
    if (now)
        lastBearing_ = now;
}

void SteeringWheel::pointerUp(const PointerEvent& e, bool) {
    if (finger_ != e.fingerId)
        return;
    finger_.reset();
    lastBearing_.reset();
}

void SteeringWheel::onDisable() {
    finger_.reset();
    lastBearing_.reset();
    setAngle(0);
}

void SteeringWheel::onFrame() {
    if (finger_)
        return;
    const float dt = world().time().frameTime;
    const Input* input = Input::of(world());
    const float keys =
        input ? static_cast<float>(input->key("right")) - static_cast<float>(input->key("left"))
              : 0.0f;
    const float stick = input ? input->stick().x : 0.0f;
    if (std::fabs(stick) > kStickDeadZone) {
        setAngle(stick * maxAngle);
    } else if (keys != 0) {
        setAngle(angle_ + keys * keyTurnSpeed * dt);
    } else {
        setAngle(moveToward(angle_, 0, returnSpeed * dt));
    }
}

void SteeringWheel::setAngle(float angle) {
    const float clamped = std::clamp(angle, -maxAngle, maxAngle);
    if (clamped == angle_)
        return;
    angle_ = clamped;
    // A turn to the right is clockwise: a negative turn about the screen's outward axis.
    transform().setLocalEulerAngles({0, 0, -angle_});
    onValueChanged.invoke(value());
}

}  // namespace lapline
