#include "race/SkidSound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace lapline {

namespace {
constexpr float kSlipFrom = 0.12f, kSlipFull = 0.6f;
constexpr float kFromSpeed = 2, kFullSpeed = 8;  // m/s
constexpr float kRise = 20, kFall = 6;           // of the volume, per second
}  // namespace

float skidLevel(const CarController& car) {
    const float slip =
        std::clamp((car.tyreSlip() - kSlipFrom) / (kSlipFull - kSlipFrom), 0.0f, 1.0f);
    const float speed = car.speedKmh() / 3.6f;
    return slip * std::clamp((speed - kFromSpeed) / (kFullSpeed - kFromSpeed), 0.0f, 1.0f);
}

void SkidSound::onFrame() {
    if (!car_)
        car_ = getComponentInParent<CarController>();
    if (!source_)
        source_ = getComponent<AudioSource>();
    AudioSource* source = source_.get();
    if (!source || !car_)
        return;
    if (world().time().timeScale <= 0) {
        level_ = 0;  // a held game is silent at once
    } else {
        const float wanted = skidLevel(*car_);
        const float rate = wanted > level_ ? kRise : kFall;
        level_ = moveToward(level_, wanted, rate * world().time().frameTime);
    }
    source->volume = loudest * level_;
    source->pitch = 0.9f + 0.25f * level_;
    if (level_ > 0 && !source->isPlaying())
        source->play();
    else if (level_ <= 0 && source->isPlaying())
        source->stop();
}

}  // namespace lapline
