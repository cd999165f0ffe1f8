#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/Vehicle.h"

namespace lapline {

// How hard a car's tyres are skidding, 0 ... 1: what the squeal, the smoke and the marks on
// the road follow. Nothing below walking pace, and nothing for the little slip of a car driven
// within its grip.
float skidLevel(const CarController& car);

// On a child of a car, with its own looped audio source: the tyres squeal while they skid,
// louder the harder, starting and fading quickly. Quiet while the game is paused.
class SkidSound : public Component {
public:
    float loudest = 0.8f;

protected:
    void onFrame() override;

private:
    Ref<CarController> car_;
    Ref<AudioSource> source_;
    float level_ = 0;
};

}  // namespace lapline
