#pragma once

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/physics/RigidBody.h"
#include "race/Vehicle.h"

namespace lapline {

// On a car: a knock when it hits a fence or another car, as loud as the hit is hard (the
// change of the car's velocity it causes, over the physics steps it takes); a scrape along a
// fence stays quiet. The sound is the audio source of `source`, played from its start at each
// hit.
class ImpactSound : public Component {
public:
    static constexpr float kQuietest = 1.5f;  // m/s of velocity change: below it, no sound
    static constexpr float kLoudest = 6.0f;   // m/s: full volume from here
    Ref<AudioSource> source;

    // The last hit heard: level time and how hard, m/s.
    float lastHitAt = -std::numeric_limits<float>::infinity();
    float lastHitStrength = 0;
    int hits = 0;

protected:
    void onPhysicsStep() override;
    void onCollisionContact(const Contact& contact) override;

private:
    void setLoudness();

    Ref<RigidBody> body_;
    Vec3 before_;        // the car's velocity before the step
    Vec3 hitFrom_;       // and before the last hit
    int following_ = 0;  // steps of the last hit still to measure
};

}  // namespace lapline
