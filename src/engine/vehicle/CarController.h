#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/vehicle/CarSettings.h"
#include "engine/vehicle/StuckWatch.h"

class btRaycastVehicle;

namespace lapline {

class Input;
class Physics;
class RigidBody;
class WheelRaycaster;

// How the player steers: on-screen buttons (and the arrow keys), tilting the phone, or an
// on-screen steering wheel. The values are those of the stored control setting.
enum class SteeringMode { Buttons = 0, Tilt = 1, Wheel = 2 };

// The car controller on every car: four raycast wheels (Bullet's raycast vehicle) on the
// RigidBody of the same object. addCarPhysics() sets up a car with body, chassis collider and
// controller.
//
// Each physics step: with canControl false the car holds its brakes and does not drive. With
// isAI true it takes throttle from AImotorInput and steering from AIsteerInput; otherwise
// from the player: "up"/"down" keys or the on-screen pedals for throttle and brake, and for
// steering the "left"/"right" keys or arrow buttons (Buttons), the accelerometer's x (Tilt),
// or the on-screen steering wheel (Wheel); see OnScreenControls. Steering is -1 ... 1,
// positive toward positive yaw (right). The player's steering eases toward the input (more
// slowly at speed, back to straight quickly) and its lock narrows with speed to what the
// tyres hold; the AI's steering is applied as it is given.
//
// Start-up: at its before-first-frame hook the controller calls startUpHook, which the race
// layer installs to tie the car to its race state.
//
// Recovery: a car driven by the AI that sits wedged against something backs out by itself,
// as a driver would. A car that lies flipped, sits stuck while trying to drive, or falls below
// the lowest track height is put back. recoveryHook, which the race layer installs, decides where
// and calls resetTo; without one the car goes back to the last place where it drove upright
// on all four wheels.
class CarController final : public Component {
public:
    CarController();
    // Copies the settings and inputs, not the simulation state.
    CarController(const CarController& other);
    ~CarController() override;

    bool canControl = false;
    bool isAI = false;
    float AImotorInput = 0;  // throttle, -1 ... 1
    float AIsteerInput = 0;  // -1 ... 1, positive toward positive yaw
    SteeringMode steeringMode = SteeringMode::Buttons;
    CarSettings settings;  // read when the wheels are built (the first physics step)
    StuckLimits stuckLimits;
    // Wheel rays test only the static track (the fast path) unless this is false; then they
    // test the whole dynamics world, other cars included.
    bool wheelsSeeTrackOnly = true;
    uint32_t groundLayers = 0xffffffffu;

    static std::function<void(CarController&)> startUpHook;
    static std::function<void(CarController&, StuckReason)> recoveryHook;

    // Applies a stored control setting: 0 buttons, 1 tilt, 2 wheel. Any other value leaves
    // the steering mode as it is and returns false.
    bool applyControlSettings(int value);

    // The most the front wheels turn at `speed` (m/s), degrees: narrowing toward
    // steerAngleAtTopSpeed; for the player's input also no more than the tyres hold at that
    // speed (fullLockGrip), so full lock turns hard without spinning the car.
    float steerLock(float speed) const;

    float speedKmh() const;      // for the speedometer; always positive
    float forwardSpeed() const;  // metres per second along the car's nose, negative reversing
    float throttle() const { return throttle_; }  // as applied in the last step
    float steering() const { return steering_; }
    int wheelsOnGround() const;
    // How much the tyres on the ground slide, as of the last step: 0 while they grip, toward 1
    // as they ask for more than their grip (a skid, wheelspin, locked brakes).
    float tyreSlip() const { return tyreSlip_; }

    struct WheelPose {
        Vec3 position;
        Quat rotation;
        bool onGround = false;
    };
    // Front left, front right, rear left, rear right, as of the last step.
    WheelPose wheel(int index) const;

    // The Bullet vehicle and its wheel raycaster, once the car has taken part in a physics
    // step; for benchmarks that step the same Bullet world without the engine.
    btRaycastVehicle* bulletVehicle() const { return vehicle_.get(); }
    WheelRaycaster* wheelRaycaster() const { return raycaster_.get(); }

    // Puts the car down on the track under position (or at it, when no track is found below),
    // facing along the level part of facing, at rest.
    void resetTo(Vec3 position, Vec3 facing);

protected:
    void onDisable() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;

private:
    bool ensureVehicle();
    void buildVehicle(RigidBody& body, Physics& physics);
    void readInputs(float seconds);
    void drive(RigidBody& body);
    void watchForStuck(float seconds);

    float throttle_ = 0;
    float steering_ = 0;
    float tyreSlip_ = 0;
    float wedgedFor_ = 0;   // seconds an AI-driven car has had throttle without moving
    float backingOff_ = 0;  // seconds of backing out left
    StuckWatch stuckWatch_;
    Vec3 lastGoodPosition_;
    Vec3 lastGoodFacing_;
    bool hasGoodPose_ = false;

    Ref<RigidBody> body_;
    Input* input_ = nullptr;
    bool inputLookedUp_ = false;  // a world without input is asked only once
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

// Gives car a rigid body, a chassis box and a car controller built from settings.
CarController& addCarPhysics(SceneObject& car, const CarSettings& settings = {});

}  // namespace lapline
