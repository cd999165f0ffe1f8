#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/vehicle/OnScreenControls.h"

namespace lapline {

class World;

// Drives the player's car the way a player would: it looks at where the car is on the path
// and holds keys (control mode 0), tilts the device (mode 1) or turns the on-screen wheel
// (mode 2). It never touches the car's AI fields.
class Autopilot final : public InputSource {
public:
    static constexpr float kLookAhead = 28.0f;        // metres along the path
    static constexpr float kFullLockBearing = 25.0f;  // degrees
    static constexpr float kFullTilt = 0.6f;          // g
    static constexpr float kBrakeTurn = 35.0f;        // degrees
    static constexpr float kBrakeAboveKmh = 50.0f;

    // Adds the on-screen controls to the world if it has none yet.
    Autopilot(World& world, int controlMode);

    void fill(InputFrame& frame) override;

    // Signed bearing, degrees, from the car's heading to the point it aims at; positive
    // toward positive yaw. Zero before there is a car.
    float lastBearing() const { return bearing_; }

private:
    bool findCar();
    Vec3 aimPoint(Vec3 position);
    // As a player judges it: from how far the car moved since the last frame.
    float speedKmh(Vec3 position);

    World& world_;
    int mode_;
    OnScreenControls& screen_;
    Ref<SceneObject> car_;
    std::vector<Vec3> nodes_;
    size_t segment_ = 0;  // the path segment nodes_[segment_] -> nodes_[segment_ + 1]
    float bearing_ = 0;
    float steerSum_ = 0;
    Vec3 lastPosition_;
    bool havePosition_ = false;
};

}  // namespace lapline
