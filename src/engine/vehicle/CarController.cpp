/*
 * Drives a car on Bullet's raycast vehicle. In each physics step ensureVehicle keeps or rebuilds
 * the vehicle for the body in the world, readInputs sets throttle and steering from the AI fields
 * or the player, watchForStuck may put the car back, drive turns the inputs into engine force,
 * brake and wheel angle, and updateVehicle applies them through the wheels. The order matters: the
 * stuck watch and drive both need this step's inputs, and Bullet must have its forces before it
 * updates. resetTo clears motion and timers, so a car put back starts afresh.
 */
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/RaycastVehicle.h"
#include "engine/vehicle/WheelRaycaster.h"

namespace lapline {

namespace {

constexpr float kTiltDeadZone = 0.05f;  // g
constexpr float kTiltFullLock = 0.5f;   // g, about 30 degrees of tilt
constexpr float kGravity = 9.81f;
// The player's wheel turns in at steerRate when slow and at this share of it at top speed,
// and straightens at twice steerRate.
constexpr float kTurnInAtTopSpeed = 0.5f;
constexpr float kStraighten = 2.0f;

}  // namespace

std::function<void(CarController&)> CarController::startUpHook;
std::function<void(CarController&, StuckReason)> CarController::recoveryHook;

CarController::CarController() = default;

// Members not listed take their defaults, so the copy has no vehicle and ensureVehicle builds one
// on its own body. A new public setting has to be added to this list, or copies lose it.
CarController::CarController(const CarController& other)
    : Component(other),
      canControl(other.canControl),
      isAI(other.isAI),
      AImotorInput(other.AImotorInput),
      AIsteerInput(other.AIsteerInput),
      steeringMode(other.steeringMode),
      settings(other.settings),
      stuckLimits(other.stuckLimits),
      wheelsSeeTrackOnly(other.wheelsSeeTrackOnly),
      groundLayers(other.groundLayers) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types.
CarController::~CarController() = default;

bool CarController::applyControlSettings(int value) {
    // Checked before the cast: a value outside the enum would match no case in readInputs and
    // leave the steering target at 0.
    if (value < 0 || value > 2)
        return false;
    steeringMode = static_cast<SteeringMode>(value);
    return true;
}

float CarController::steerLock(float speed) const {
    const CarSettings& s = settings;
    // At least 1 m/s, so that a top speed of zero cannot cause a division by zero.
    const float top = std::max(s.topSpeedKmh / 3.6f, 1.0f);
    const float narrowed =
        std::lerp(s.maxSteerAngle, s.steerAngleAtTopSpeed, std::clamp(speed / top, 0.0f, 1.0f));
    if (isAI)
        return narrowed;
    // A wheel angle a with tan(a) = wheelbase x sideways pull / speed^2 asks that pull of the
    // tyres.
    const float wheelbase = std::max(s.frontAxle - s.rearAxle, 0.1f);
    const float pull = s.fullLockGrip * s.grip * kGravity;
    // With a wheelbase of 2.5 m and a pull of 10 m/s^2, 5 m/s allows atan(25 / 25) = 45 degrees
    // but 20 m/s only atan(25 / 400), about 3.6. Near standstill the floor on speed^2 keeps the
    // division finite and the angle close to 90, so the narrowed lock decides.
    const float held = std::atan(wheelbase * pull / std::max(speed * speed, 1e-3f)) * kRadToDeg;
    return std::min(narrowed, held);
}

float CarController::speedKmh() const {
    // body_ is set only while a vehicle exists; the lookup serves calls made before the first
    // physics step or after onDisable.
    const RigidBody* body = body_ ? body_.get() : getComponent<RigidBody>();
    return body ? body->velocity().length() * 3.6f : 0.0f;
}

float CarController::forwardSpeed() const {
    const RigidBody* body = body_ ? body_.get() : getComponent<RigidBody>();
    return body ? dot(body->velocity(), transform().forward()) : 0.0f;
}

int CarController::wheelsOnGround() const {
    if (!vehicle_)
        return 0;
    int count = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)  // m_wheelInfo: Bullet's getter is a call
        count += vehicle_->m_wheelInfo[i].m_raycastInfo.m_isInContact ? 1 : 0;
    return count;
}

CarController::WheelPose CarController::wheel(int index) const {
    // With no vehicle yet, or an index out of range, the caller gets a default pose that is off
    // the ground.
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels())
        return {};
    const btTransform& pose = vehicle_->getWheelTransformWS(index);
    return {bullet::fromBt(pose.getOrigin()), bullet::fromBt(pose.getRotation()),
            vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact};
}

void CarController::resetTo(Vec3 position, Vec3 facing) {
    // Only the heading counts. A facing that points straight up or down has none, so the car's own
    // forward is tried, and after that the world's.
    Vec3 level{facing.x, 0, facing.z};
    if (level.lengthSquared() < 1e-6f)
        level = {transform().forward().x, 0, transform().forward().z};
    const Quat rotation =
        Quat::lookRotation(level.lengthSquared() < 1e-6f ? Vec3::forward() : level.normalized());
    Vec3 place = position;
    if (Physics* physics = Physics::of(world())) {
        // The ray starts 2 m above position, so a point slightly under the surface still finds the
        // track.
        if (auto ground =
                physics->raycastTrack(position + Vec3{0, 2, 0}, {0, -1, 0}, 50, groundLayers)) {
            // Ride height plus 5 cm puts the car just above its resting height, to settle onto its
            // wheels.
            place.y = ground->point.y + settings.rideHeight() + 0.05f;
        }
    }
    if (RigidBody* body = getComponent<RigidBody>()) {
        body->teleport(place, rotation);
        body->setVelocity({});
        body->setAngularVelocity({});
        // Forces already gathered for this step would otherwise push the car from its new place.
        body->bulletBody()->clearForces();
    } else {
        transform().setPositionAndRotation(place, rotation);
    }
    if (vehicle_) {
        // The suspension still holds the compression of the old place, and m_deltaRotation is the
        // spin a wheel goes on turning by in the air; both would carry over the reset.
        vehicle_->resetSuspension();
        for (int i = 0; i < vehicle_->getNumWheels(); ++i)
            vehicle_->getWheelInfo(i).m_deltaRotation = 0;
    }
    stuckWatch_.reset();
    wedgedFor_ = backingOff_ = 0;
}

void CarController::onDisable() {
    // Makes readInputs look the input up again once the component is enabled.
    inputLookedUp_ = false;
    input_ = nullptr;
    tyreSlip_ = 0;
    // The vehicle goes before the raycaster because it holds a pointer to it. The member order in
    // the header gives the same sequence on destruction.
    vehicle_.reset();
    raycaster_.reset();
    body_ = nullptr;
}

void CarController::onFirstFrame() {
    if (startUpHook)
        startUpHook(*this);
}

void CarController::onPhysicsStep() {
    if (!ensureVehicle())
        return;
    const float seconds = Time::kPhysicsStep;
    readInputs(seconds);
    watchForStuck(seconds);
    drive(*body_);
    // updateVehicle casts its wheel rays through the raycaster, so prepare has to come before it
    // and clear after it.
    raycaster_->prepare(*vehicle_);
    vehicle_->updateVehicle(seconds);
    raycaster_->clear();
    // m_skidInfo is 1 at full grip and falls as a tyre slides. The worst wheel on the ground
    // counts: 1, 0.9, 0.6 and 1 give a slip of 0.4. With all wheels in the air grip stays 1 and
    // the slip is 0.
    float grip = 1;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->m_wheelInfo[i];
        if (w.m_raycastInfo.m_isInContact)
            grip = std::min(grip, w.m_skidInfo);
    }
    tyreSlip_ = 1 - grip;
}

bool CarController::ensureVehicle() {
    if (vehicle_ && body_ && body_->inWorld())
        return true;
    // The old vehicle is dropped even if no new one can be built, so without a body in the world
    // vehicle_ is null. A rebuild reads settings again, which is when changed wheel settings take
    // effect.
    vehicle_.reset();
    raycaster_.reset();
    body_ = nullptr;
    RigidBody* body = getComponent<RigidBody>();
    Physics* physics = Physics::of(world());
    if (!body || !body->inWorld() || !physics)
        return false;
    buildVehicle(*body, *physics);
    body_ = body;
    return true;
}

void CarController::buildVehicle(RigidBody& body, Physics& physics) {
    // A sleeping chassis would ignore its wheels.
    if (body.canSleep())
        body.setCanSleep(false);
    const CarSettings& s = settings;
    // The track world holds only static things, so what the wheels gathered can be kept.
    raycaster_ = wheelsSeeTrackOnly
                     ? std::make_unique<WheelRaycaster>(physics.trackWorld(), groundLayers,
                                                        &physics.trackVersion())
                     : std::make_unique<WheelRaycaster>(physics.dynamicsWorld(), groundLayers);

    vehicle_ = makeRaycastVehicle(s, *body.bulletBody(), *raycaster_, body.centerOfMass());
    vehicle_->resetSuspension();
}

void CarController::readInputs(float seconds) {
    if (isAI) {
        throttle_ = std::clamp(AImotorInput, -1.0f, 1.0f);
        steering_ = std::clamp(AIsteerInput, -1.0f, 1.0f);
        if (backingOff_ > 0) {
            backingOff_ -= seconds;
            // Reversing with the steering mirrored keeps the car turning the same way, since yaw
            // follows speed times steering and both change sign.
            throttle_ = -1;
            steering_ = -steering_;
        }
        return;
    }
    if (!inputLookedUp_) {
        input_ = Input::of(world());
        inputLookedUp_ = true;
    }
    const OnScreenControls* ui = world().system<OnScreenControls>();
    auto key = [&](const char* name) { return input_ && input_->key(name); };
    const bool up = key("up") || (ui && ui->accelerate);
    const bool down = key("down") || (ui && ui->brake);
    // Both pedals together cancel to 0, which drive treats as coasting.
    throttle_ = static_cast<float>(up) - static_cast<float>(down);

    float target = 0;
    switch (steeringMode) {
        case SteeringMode::Buttons: {
            const bool left = key("left") || (ui && ui->left);
            const bool right = key("right") || (ui && ui->right);
            target = static_cast<float>(right) - static_cast<float>(left);
            break;
        }
        case SteeringMode::Tilt: {
            const float x = input_ ? input_->acceleration().x : 0.0f;
            // Subtracting the dead zone makes steering begin at 0 on its edge instead of jumping.
            // A tilt of 0.275 g gives 0.225 / 0.45, half lock, with its sign restored below.
            const float beyond = std::max(std::fabs(x) - kTiltDeadZone, 0.0f);
            target = std::copysign(std::min(beyond / (kTiltFullLock - kTiltDeadZone), 1.0f), x);
            break;
        }
        case SteeringMode::Wheel:
            target = std::clamp(ui ? ui->steeringWheel : 0.0f, -1.0f, 1.0f);
            break;
    }
    // Easing: a tap is a nudge and a held input turns in over a moment, more gently at speed;
    // letting go straightens the wheels quickly.
    const bool straightening = steering_ != 0 && (target - steering_) * steering_ < 0;
    const float top = std::max(settings.topSpeedKmh / 3.6f, 1.0f);
    const float speed = body_ ? body_->velocity().length() : 0.0f;
    // Any move back toward zero counts as straightening, even to a smaller input on the same side.
    // Going from -0.4 to 1, the wheel moves at the quick rate until it passes zero and then at the
    // turn-in rate, which is 0.75 of steerRate at half the top speed.
    const float rate =
        straightening ? kStraighten
                      : std::lerp(1.0f, kTurnInAtTopSpeed, std::clamp(speed / top, 0.0f, 1.0f));
    steering_ = moveToward(steering_, target, rate * settings.steerRate * seconds);
}

void CarController::drive(RigidBody& body) {
    const CarSettings& s = settings;
    const Vec3 velocity = body.velocity();
    const float speed = velocity.length();
    const float along = dot(velocity, transform().forward());
    const float top = s.topSpeedKmh / 3.6f;
    const float seconds = Time::kPhysicsStep;

    float engine = 0, brake = 0, steer = 0;
    // Steering also stays 0 here, so a car without control stands with its wheels straight.
    if (!canControl) {
        brake = s.brakeForce;
    } else {
        if (throttle_ > 0.01f) {
            // Throttle against the motion brakes first and drives once the car is slower than 1
            // m/s: full throttle brakes at -3 m/s and pulls forward at -0.5.
            if (along < -1) {
                brake = throttle_ * s.brakeForce;
            } else {
                engine = throttle_ * s.engineForce * engineTaper(along, top);
            }
        } else if (throttle_ < -0.01f) {
            if (along > 1) {
                brake = -throttle_ * s.brakeForce;
            } else {
                // The negative throttle gives a backward force, while -along hands the taper a
                // positive reversing speed to compare with the reverse limit.
                engine =
                    throttle_ * s.engineForce * engineTaper(-along, s.reverseTopSpeedKmh / 3.6f);
            }
        } else {
            brake = s.rollingResistance;
        }
        steer = steering_ * steerLock(speed) * kDegToRad;
    }
    // Bullet keeps the last engine force and brake of a wheel, so both are written to all four in
    // each step, zeros included.
    for (int i = 0; i < 4; ++i) {
        vehicle_->applyEngineForce(engine / 4, i);
        // A force becomes an impulse by multiplying by the step's length: 8000 N at a step of 0.02
        // s is 40 per wheel.
        vehicle_->setBrake(brake / 4 * seconds, i);  // Bullet takes the most impulse per step
    }
    // Wheels 0 and 1 are the front pair.
    vehicle_->setSteeringValue(steer, 0);
    vehicle_->setSteeringValue(steer, 1);

    if (speed > 0.1f) {
        // Both grow with the square of speed: downforce along the world's down, drag against the
        // velocity. With airDrag 0.4, 30 m/s gives a drag of 360 N.
        body.addForce(Vec3{0, -s.downforce * speed * speed, 0} - velocity * (s.airDrag * speed));
    }
}

void CarController::watchForStuck(float seconds) {
    const Transform& t = transform();
    const float upY = t.up().y;
    const float kmh = speedKmh();
    const bool tryingToDrive = canControl && std::fabs(throttle_) > 0.1f;
    // Counts unbroken time only, as a step that fails the test clears wedgedFor_. While backing
    // out the throttle is -1, so the count stays at zero.
    if (isAI && tryingToDrive && throttle_ > 0 && kmh < stuckLimits.backOffBelowKmh) {
        wedgedFor_ += seconds;
        if (wedgedFor_ >= stuckLimits.backOffAfter) {
            wedgedFor_ = 0;
            // Takes effect in the next step's readInputs; this step still drives with the inputs
            // already read.
            backingOff_ = stuckLimits.backOffFor;
            log::info("CarController: " + name() + " is wedged, backing out");
        }
    } else {
        wedgedFor_ = 0;
    }
    const auto reason = stuckWatch_.step(seconds, stuckLimits, upY, t.position(), tryingToDrive);
    if (!reason) {
        // An up.y above 0.9 means a lean of less than about 26 degrees. The wheel contacts are
        // those of the previous step, because updateVehicle runs after this method.
        if (upY > 0.9f && kmh > 10 && wheelsOnGround() == 4) {
            lastGoodPosition_ = t.position();
            lastGoodFacing_ = t.forward();
            hasGoodPose_ = true;
        }
        return;
    }
    const Vec3 at = t.position();
    log::info("CarController: " + name() + " " + lapline::toString(*reason) + " at (" +
              std::to_string(static_cast<int>(std::lround(at.x))) + ", " +
              std::to_string(static_cast<int>(std::lround(at.z))) + "), putting it back");
    if (recoveryHook) {
        recoveryHook(*this, *reason);
    } else if (hasGoodPose_) {
        resetTo(lastGoodPosition_, lastGoodFacing_);
    } else {
        // No good pose recorded yet, so the car is set level where it is.
        resetTo(t.position(), t.forward());
    }
}

CarController& addCarPhysics(SceneObject& car, const CarSettings& settings) {
    auto& body = car.addComponent<RigidBody>();
    body.setMass(settings.mass);
    body.setCenterOfMass(settings.centerOfMass);
    body.setCanSleep(false);
    body.setDamping(0.0f, 0.3f);
    auto& chassis = car.addComponent<BoxCollider>();
    chassis.setSize(settings.chassisSize);
    // Bodies glance off each other and off walls; with more, a car rubbing another or a fence
    // is dragged round into a spin or to a standstill.
    chassis.setFriction(0.05f);
    auto& controller = car.addComponent<CarController>();
    // In time for the wheels, which buildVehicle makes from these settings in the first physics
    // step.
    controller.settings = settings;
    return controller;
}

}  // namespace lapline
