/*
 * Checks the curve from speed share to engine pitch at its ends, beyond the top, and in steps of
 * one hundredth between.
 */
#include <gtest/gtest.h>

#include "race/EngineSound.h"

namespace lapline {
namespace {

TEST(EngineSound, PitchClimbsThroughTheGearsAndDropsAtEachChange) {
    const EngineSound sound;
    EXPECT_FLOAT_EQ(sound.pitchAt(0), sound.idlePitch);
    EXPECT_FLOAT_EQ(sound.pitchAt(1), sound.topPitch);
    EXPECT_FLOAT_EQ(sound.pitchAt(2), sound.topPitch);
    float last = sound.pitchAt(0);
    for (int k = 1; k <= 100; ++k) {
        const float share = k / 100.0f;
        const float pitch = sound.pitchAt(share);
        // Integer division sets the spacing: five gears, for example, would change at 20, 40, 60
        // and 80. The top at 100 is no change.
        const bool gearChange = k % (100 / EngineSound::kGears) == 0 && k < 100;
        if (gearChange)
            EXPECT_LT(pitch, last) << share;
        else
            EXPECT_GT(pitch, last) << share;
        last = pitch;
    }
}

}  // namespace
}  // namespace lapline
