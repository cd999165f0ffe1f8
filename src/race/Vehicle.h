#pragma once

// The vehicle package the race drives: the car controller and the look-at pivot. Until the
// engine's vehicle layer lands these are stand-ins with its interface; the stand-in car
// moves kinematically on the ground plane.

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"

namespace lapline {

enum class SteeringMode { Buttons = 0, Tilt = 1, Wheel = 2 };
enum class StuckReason { Flipped, Stuck, Fell };

class CarController : public Component {
public:
    bool canControl = false;
    bool isAI = false;
    float AImotorInput = 0;
    float AIsteerInput = 0;
    SteeringMode steeringMode = SteeringMode::Buttons;
    float maxSpeed = 30;  // m/s

    static inline std::function<void(CarController&)> startUpHook;
    static inline std::function<void(CarController&, StuckReason)> recoveryHook;

    bool applyControlSettings(int value) {
        if (value < 0 || value > 2)
            return false;
        steeringMode = static_cast<SteeringMode>(value);
        return true;
    }
    float speedKmh() const { return speed_ * 3.6f; }
    void resetTo(Vec3 position, Vec3 facing) {
        transform().setPositionAndRotation(position, Quat::lookRotation({facing.x, 0, facing.z}));
        speed_ = 0;
    }

protected:
    void onFirstFrame() override {
        if (startUpHook)
            startUpHook(*this);
    }
    void onPhysicsStep() override {
        if (!canControl)
            return;
        float throttle = 0, steer = 0;
        if (isAI) {
            throttle = AImotorInput;
            steer = AIsteerInput;
        } else if (Input* in = Input::of(world())) {
            throttle = (in->key("up") ? 1.0f : 0.0f) - (in->key("down") ? 1.0f : 0.0f);
            if (steeringMode == SteeringMode::Tilt)
                steer = std::clamp(in->acceleration().x * 2.0f, -1.0f, 1.0f);
            else
                steer = (in->key("right") ? 1.0f : 0.0f) - (in->key("left") ? 1.0f : 0.0f);
        }
        const float dt = Time::kPhysicsStep;
        speed_ = std::clamp(speed_ + throttle * 8.0f * dt, 0.0f, maxSpeed);
        const float yawRate = std::clamp(steer, -1.0f, 1.0f) * 40.0f * std::min(1.0f, speed_ / 10);
        transform().rotate({0, yawRate * dt, 0});
        transform().translate(transform().forward() * (speed_ * dt));
    }

private:
    float speed_ = 0;
};

class SmoothLookAt : public Component {
public:
    Ref<Transform> target;
    float damping = 6.0f;
    bool smooth = true;

protected:
    void onAfterFrame() override {
        if (!target) {
            if (SceneObject* named = world().find("Target"))
                target = &named->transform();
        }
        if (!target)
            return;
        const Vec3 to = target->position() - transform().position();
        if (to.lengthSquared() < 1e-8f)
            return;
        const Quat look = Quat::lookRotation(to);
        transform().setRotation(
            smooth ? slerp(transform().rotation(), look, world().time().frameTime * damping)
                   : look);
    }
};

}  // namespace lapline
