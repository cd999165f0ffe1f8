#include "race/ImpactSound.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace lapline {

namespace {
constexpr float kQuietestVolume = 0.25f;
constexpr float kGap = 0.12f;  // s between two knocks, so one crash is one sound
constexpr int kHitSteps = 2;   // a hit is over within the step it begins and the next
}  // namespace

void ImpactSound::onPhysicsStep() {
    if (!body_)
        body_ = getComponent<RigidBody>();
    if (!body_)
        return;
    before_ = body_->velocity();
    if (following_ > 0) {
        --following_;
        lastHitStrength = std::max(lastHitStrength, (before_ - hitFrom_).length());
        setLoudness();
    }
}

void ImpactSound::setLoudness() {
    if (AudioSource* s = source.get()) {
        const float share =
            std::clamp((lastHitStrength - kQuietest) / (kLoudest - kQuietest), 0.0f, 1.0f);
        s->volume = kQuietestVolume + (1 - kQuietestVolume) * share;
        s->pitch = 1.1f - 0.2f * share;  // harder hits sound deeper
    }
}

void ImpactSound::onCollisionContact(const Contact& contact) {
    if (!contact.other || !body_)
        return;
    if (!contact.other->compareTag("Fence") && !contact.other->getComponent<CarController>())
        return;
    const float strength = (body_->velocity() - before_).length();
    const float now = world().time().timeSinceLevelLoad;
    if (strength < kQuietest || now - lastHitAt < kGap)
        return;
    lastHitAt = now;
    lastHitStrength = strength;
    ++hits;
    hitFrom_ = before_;
    following_ = kHitSteps - 1;
    setLoudness();
    if (source)
        source->play();
}

}  // namespace lapline
