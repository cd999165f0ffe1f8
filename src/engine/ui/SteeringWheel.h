#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/ui/PointerTarget.h"

namespace lapline {

// The on-screen steering wheel. A finger on it turns it by the angle the finger sweeps round
// the wheel's centre, up to maxAngle either way; let go, it turns back to the middle. Without
// a finger on it, the "left" and "right" keys and the gamepad stick turn it, so it can be
// played without a touch screen. Its object's rotation shows the turn.
class SteeringWheel : public PointerTarget {
public:
    SteeringWheel() = default;
    SteeringWheel(const SteeringWheel& other)
        : PointerTarget(other),
          maxAngle(other.maxAngle),
          returnSpeed(other.returnSpeed),
          keyTurnSpeed(other.keyTurnSpeed) {}

    float maxAngle = 180;      // degrees either way at full lock
    float returnSpeed = 540;   // degrees a second back to the middle once let go
    float keyTurnSpeed = 360;  // degrees a second while a key is held
    Event<float> onValueChanged;

    // Degrees, positive clockwise on the screen (a right turn).
    float angle() const { return angle_; }
    // -1 ... 1, positive turns right.
    float value() const { return maxAngle > 0 ? angle_ / maxAngle : 0.0f; }
    bool held() const { return finger_.has_value(); }

    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool cancelled) override;

protected:
    void onDisable() override;
    void onFrame() override;

private:
    // The finger's bearing round the centre, degrees counter-clockwise; none near the centre,
    // where it says nothing about turning.
    static std::optional<float> bearing(const PointerEvent& e);
    void setAngle(float angle);

    std::optional<int> finger_;
    std::optional<float> lastBearing_;
    float angle_ = 0;
};

}  // namespace lapline
