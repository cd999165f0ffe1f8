#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/BeforeDraw.h"
#include "gamedata/CarData.h"

namespace lapline {

class CarController;
class SceneObject;
class Transform;
class World;

// A low-poly car from its look: body, cabin with windows, bumpers, lights and the style's
// extras (a pickup's bed, a racer's wing), four wheels and a soft shadow on the ground, as
// child objects of `parent` (origin at the middle of the car's chassis box, +Z forward).
// The returned object carries a CarVisual that keeps wheels and shadow up to date.
SceneObject& buildCarModel(World& world, const CarLook& look, Transform& parent);

// Where the wheels of a car of that look sit at rest, in the car's frame.
struct WheelLayout {
    float halfTrack, frontAxle, rearAxle, height;
};
WheelLayout restingWheels(const CarLook& look);

// Turns and spins the wheels as the car's controller has them (steering, rolling, springs)
// and lays the shadow on the ground below the car; without a controller (the garage) the
// wheels stay at rest.
class CarVisual : public BeforeDraw {
public:
    Ref<Transform> wheels[4];  // front left, front right, rear left, rear right
    Ref<Transform> shadow;
    float wheelRadius = 0.35f;
    float restingGround = -0.8f;  // the ground's height in the car's frame at rest

    void beforeDraw() override;

private:
    Ref<CarController> controller_;
    bool lookedUp_ = false;
    float groundY_ = 0;
    bool haveGround_ = false;
};

}  // namespace lapline
