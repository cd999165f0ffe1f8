#pragma once

#include <optional>
#include <vector>

#include "autopilot/RacingLine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/vehicle/OnScreenControls.h"

namespace lapline {

class CarController;
class RigidBody;
class TextLabel;
class World;

// Drives the player's car the way a decent player would, through the player's input only:
// it holds keys (control mode 0), tilts the device (mode 1) or turns the on-screen wheel
// (mode 2). It waits for the race clock to start, takes a racing line within the road,
// brakes before bends by how fast its car can take them, steers round slower cars ahead, and
// backs out when it is stuck against something. What it knows is what a player sees: the
// road and its fences, the other cars, the speedometer, its own car's wheels and how the car
// handles. It never touches the car's AI fields.
class Autopilot final : public InputSource {
public:
    // Adds the on-screen controls to the world if it has none yet.
    Autopilot(World& world, int controlMode);

    void fill(InputFrame& frame) override;
    // As fill, over another source's frame: the keys it holds (the pause key, the menus')
    // stay held.
    void fillOver(InputFrame& frame);

private:
    struct Steer {
        float wanted = 0;  // -1 ... 1, positive right
        bool reverse = false;
        bool throttle = false;
        bool brake = false;
    };

    bool findCar();
    // The most the car can take at each point of the line, m/s: what the tyres hold in its
    // bend, and slow enough to brake in time for the bends after it.
    std::vector<float> speedsOn(const RacingLine& line) const;
    // The time a lap on the line takes with those speeds and the car's acceleration.
    float lapTime(const RacingLine& line, const std::vector<float>& speeds) const;
    bool raceRunning() const;
    float targetSpeed(float speed) const;
    // Metres to move sideways from the line at the aim point to pass a slower car, and
    // whether the car ahead is too close to pass now.
    float passingShift(float seconds, bool& blocked);
    Steer decide(float seconds);
    void apply(const Steer& steer, InputFrame& frame);

    World& world_;
    int mode_;
    OnScreenControls& screen_;
    Ref<SceneObject> car_;
    CarController* controller_ = nullptr;
    Ref<RigidBody> body_;
    struct Other {
        Ref<CarController> car;
        Ref<RigidBody> body;
    };
    std::vector<Other> others_;  // the other cars of the race
    TextLabel* clock_ = nullptr;
    std::optional<RacingLine> line_;
    std::vector<float> speeds_;  // the most the car can take at each line point, m/s
    size_t index_ = 0;           // the line point the car is at
    bool located_ = false;
    float shift_ = 0;
    float stuckFor_ = 0;
    float reverseFor_ = 0;
};

}  // namespace lapline
