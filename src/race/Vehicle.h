#pragma once

// The vehicle package the race drives: the car controller and the look-at pivot. Until the
// engine's vehicle layer lands these are stand-ins with the same fields.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace lapline {

class CarController : public Component {
public:
    bool canControl = false;
    bool isAI = false;
    float AImotorInput = 0;
    float AIsteerInput = 0;
    // 0 on-screen buttons (and keys), 1 tilt, 2 on-screen steering wheel.
    int steeringMode = 0;
    float speedKmh() const { return speedKmh_; }
    // Puts the car there at rest.
    void resetTo(Vec3 position, Quat rotation) {
        transform().setPositionAndRotation(position, rotation);
    }

    // Called by every car controller when it starts; the race ties the car to its state.
    static std::function<void(CarController&)> startUpHook;

protected:
    void onFirstFrame() override {
        if (startUpHook)
            startUpHook(*this);
    }

private:
    float speedKmh_ = 0;
};

inline std::function<void(CarController&)> CarController::startUpHook;

class SmoothLookAt : public Component {
public:
    Ref<Transform> target;
    float damping = 6.0f;
    bool smooth = true;
};

}  // namespace lapline
