#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/Vehicle.h"

namespace lapline {

// On a car: the engine's hum (the AudioSource on the same object) follows its speed,
// climbing through four gears and dropping a little at each change, and gets louder on the
// throttle. Quiet while the game is paused.
class EngineSound : public Component {
public:
    static constexpr int kGears = 4;
    float idlePitch = 0.9f;
    float topPitch = 3.0f;  // at the car's top speed
    float idleVolume = 0.35f;
    float throttleVolume = 0.25f;  // added at full throttle

    // The pitch at a share of the top speed (0 ... 1).
    float pitchAt(float speedShare) const;

protected:
    void onFrame() override;

private:
    Ref<CarController> car_;
    Ref<AudioSource> source_;
};

}  // namespace lapline
