#include "race/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace lapline {

namespace {
// How much of the climb is the speed itself; the rest rises within each gear and falls back
// at the change.
constexpr float kSpeedShare = 0.7f;
}  // namespace

float EngineSound::pitchAt(float speedShare) const {
    const float ratio = std::clamp(speedShare, 0.0f, 1.0f);
    const float gears = ratio * kGears;
    const float gear = std::min(std::floor(gears), static_cast<float>(kGears - 1));
    const float withinGear = gears - gear;
    return idlePitch +
           (topPitch - idlePitch) * (kSpeedShare * ratio + (1 - kSpeedShare) * withinGear);
}

void EngineSound::onFrame() {
    if (!car_)
        car_ = getComponent<CarController>();
    if (!source_)
        source_ = getComponent<AudioSource>();
    AudioSource* source = source_.get();
    const CarController* car = car_.get();
    if (!source || !car)
        return;
    const float top = std::max(car->settings.topSpeedKmh, 1.0f);
    source->pitch = pitchAt(car->speedKmh() / top);
    const float throttle = std::fabs(car->throttle());
    source->volume = world().time().timeScale > 0 ? idleVolume + throttleVolume * throttle : 0.0f;
}

}  // namespace lapline
