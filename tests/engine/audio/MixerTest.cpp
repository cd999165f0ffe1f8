#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"

namespace lapline {
namespace {

constexpr int kRate = 1000;

// A mono clip at the mixer's rate holding 0, 1, 2, ... scaled down to fit.
std::shared_ptr<const AudioClip> ramp(int frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate;
    for (int i = 0; i < frames; ++i)
        clip->samples.push_back(static_cast<float>(i) / 1000.0f);
    clip->length = static_cast<float>(frames) / kRate;
    return clip;
}

std::vector<float> mixed(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mixer.mix(out.data(), frames);
    return out;
}

TEST(Mixer, PlaysAClipAtItsVolumeInBothEarsAndStopsAtItsEnd) {
    Mixer mixer(kRate);
    mixer.setVoices({{1, ramp(4), 0.5f, 1, false}});
    const auto out = mixed(mixer, 6);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0.0005f, 0.0005f, 0.001f, 0.001f, 0.0015f, 0.0015f, 0,
                                       0, 0, 0}));
    EXPECT_EQ(mixer.takeFinished(), (std::vector<uint64_t>{1}));
    EXPECT_TRUE(mixer.takeFinished().empty());
    // Still named by the game until it hears of the end: it does not start again.
    mixer.setVoices({{1, ramp(4), 0.5f, 1, false}});
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>(4, 0.0f)));
}

TEST(Mixer, KeepsEachVoicesPlaceAcrossFramesAndLoops) {
    Mixer mixer(kRate);
    const auto clip = ramp(3);
    mixer.setVoices({{7, clip, 1, 1, true}});
    mixed(mixer, 2);
    mixer.setVoices({{7, clip, 1, 1, true}});
    const auto out = mixed(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 0.002f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);  // round again
    EXPECT_FLOAT_EQ(out[4], 0.001f);
    EXPECT_TRUE(mixer.takeFinished().empty());
    // A new play of the same source has a new id and starts over.
    mixer.setVoices({{8, clip, 1, 1, true}});
    EXPECT_FLOAT_EQ(mixed(mixer, 1)[0], 0.0f);
}

TEST(Mixer, PitchTwoPlaysTwiceAsFastAndHalfAsLong) {
    Mixer mixer(kRate);
    mixer.setVoices({{1, ramp(8), 1, 2, false}});
    const auto out = mixed(mixer, 5);
    EXPECT_FLOAT_EQ(out[2], 0.002f);
    EXPECT_FLOAT_EQ(out[6], 0.006f);
    EXPECT_EQ(out[8], 0.0f);
    EXPECT_EQ(mixer.takeFinished().size(), 1u);
}

TEST(Mixer, ClipsAtOtherRatesAreResampled) {
    Mixer mixer(2 * kRate);
    mixer.setVoices({{1, ramp(4), 1, 1, false}});
    const auto out = mixed(mixer, 3);
    EXPECT_FLOAT_EQ(out[2], 0.0005f);  // half way between the first two samples
    EXPECT_FLOAT_EQ(out[4], 0.001f);
}

TEST(Mixer, AGainChangeIsSpreadOverTheNextBlockAndPauseHoldsThePlace) {
    auto flat = std::make_shared<AudioClip>();
    flat->sampleRate = kRate;
    flat->samples.assign(100, 0.5f);
    Mixer mixer(kRate);
    mixer.setVoices({{1, flat, 1, 1, true}});
    EXPECT_FLOAT_EQ(mixed(mixer, 4)[0], 0.5f);
    mixer.setVoices({{1, flat, 0, 1, true}});
    const auto fading = mixed(mixer, 4);
    EXPECT_FLOAT_EQ(fading[0], 0.5f);
    EXPECT_FLOAT_EQ(fading[6], 0.125f);
    EXPECT_EQ(mixed(mixer, 4)[0], 0.0f);

    mixer.setPaused(true);
    mixer.advance(1000);
    mixer.setPaused(false);
    EXPECT_TRUE(mixer.takeFinished().empty());
}

TEST(Mixer, TheSilentClockEndsClipsWhenTheDeviceWould) {
    Mixer mixer(kRate);
    auto lengthOnly = std::make_shared<AudioClip>();
    lengthOnly->length = 0.5f;  // no samples: silence of that length
    mixer.setVoices({{1, ramp(300), 1, 1, false}, {2, lengthOnly, 1, 1, false}});
    mixer.advance(299);
    EXPECT_TRUE(mixer.takeFinished().empty());
    mixer.advance(2);
    EXPECT_EQ(mixer.takeFinished(), (std::vector<uint64_t>{1}));
    mixer.advance(199);
    EXPECT_EQ(mixer.takeFinished(), (std::vector<uint64_t>{2}));
}

TEST(Mixer, TheEffectsVolumeTurnsTheEffectsDownAndLeavesTheMusic) {
    auto flat = std::make_shared<AudioClip>();
    flat->sampleRate = kRate;
    flat->samples.assign(100, 0.5f);
    flat->length = 0.1f;
    Mixer mixer(kRate);
    mixer.setGroupVolume(AudioGroup::Effects, 0.5f);
    mixer.setVoices({{1, flat, 1, 1, true, AudioGroup::Music}});
    EXPECT_FLOAT_EQ(mixed(mixer, 4)[0], 0.5f);
    mixer.setVoices({{2, flat, 1, 1, true, AudioGroup::Effects}});
    EXPECT_FLOAT_EQ(mixed(mixer, 4)[0], 0.25f);
    // Out of range or not a number: kept within 0 ... 1.
    for (const auto& [set, kept] :
         {std::pair{-1.0f, 0.0f}, std::pair{7.0f, 1.0f}, std::pair{NAN, 1.0f}}) {
        mixer.setGroupVolume(AudioGroup::Effects, set);
        EXPECT_EQ(mixer.groupVolume(AudioGroup::Effects), kept);
    }
}

}  // namespace
}  // namespace lapline
