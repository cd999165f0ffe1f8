#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

size_t linesStartingWith(const LogCapture& log, LogLevel level, std::string_view start) {
    size_t n = 0;
    for (const LogLine& line : log.lines())
        n += line.level == level && line.text.starts_with(start) ? 1 : 0;
    return n;
}

std::shared_ptr<const AudioClip> silence(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->length = seconds;
    return clip;
}

TEST(AudioSystem, WithoutADeviceItRunsSilentAfterOneWarning) {
    LogCapture log;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem audio(AudioSystem::Output::Device);
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio.silent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(linesStartingWith(log, LogLevel::Warning, "Audio: no sound device ("), 1u);
    EXPECT_TRUE(log.lines()[0].text.ends_with("); the game runs silent"));
}

TEST(AudioSystem, SilentSourcesPlayOutOnTheFrameClockAndLoopsGoOn) {
    World world;
    world.addSystem<AudioSystem>(AudioSystem::Output::Silent);
    auto& once = world.createObject("once").addComponent<AudioSource>();
    once.clip = silence(0.5f);
    once.play();
    auto& looped = world.createObject("looped").addComponent<AudioSource>();
    looped.clip = silence(0.1f);
    looped.loop = true;
    looped.play();
    for (int k = 0; k < 29; ++k)
        world.runFrame(1.0f / 60);
    EXPECT_TRUE(once.isPlaying());
    world.runFrame(1.0f / 60);
    world.runFrame(1.0f / 60);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(world.system<AudioSystem>()->mixer().voiceCount(), 1u);
}

TEST(AudioSystem, MutedDisabledAndPausedSourcesKeepTheirClocksRight) {
    World world;
    world.addSystem<AudioSystem>(AudioSystem::Output::Silent);
    auto& source = world.createObject("s").addComponent<AudioSource>();
    source.clip = silence(0.5f);
    source.mute = true;
    source.play();
    AudioSource::listenerPaused = true;
    for (int k = 0; k < 60; ++k)
        world.runFrame(1.0f / 60);
    AudioSource::listenerPaused = false;
    EXPECT_TRUE(source.isPlaying()) << "paused: its place held";
    for (int k = 0; k < 31; ++k)
        world.runFrame(1.0f / 60);
    EXPECT_FALSE(source.isPlaying()) << "muted: still playing out";
    source.play();
    world.runFrame(1.0f / 60);
    source.sceneObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
}

// A 16-bit stereo WAV of the given frames at 8 kHz.
void writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(8000);
    u32(8000 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(AudioClip, WavFilesLoadAsFloatSamplesAndBadOnesAreNamed) {
    test::TempDir dir;
    writeWav(dir.path() / "beep.wav", {0, 16384, -32768, 32767});
    const auto clip = loadWavClip(dir.path() / "beep.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "beep");
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_FLOAT_EQ(clip->length, 2.0f / 8000);
    EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[2], -1.0f);

    LogCapture log;
    std::ofstream(dir.path() / "junk.wav") << "not a wave file";
    EXPECT_FALSE(loadWavClip(dir.path() / "junk.wav"));
    EXPECT_FALSE(loadWavClip(dir.path() / "missing.wav"));
    EXPECT_FALSE(loadAudioClip("../config/analytics"));
    EXPECT_EQ(linesStartingWith(log, LogLevel::Error, "Audio: cannot load "), 2u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Audio: no clip named '../config/analytics'"));
}

TEST(AudioClip, TheShippedMusicAndEngineLoopsLoad) {
    const auto music = loadAudioClip("music");
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->length, 16, 0.01f);
    const auto engine = loadAudioClip("engine");
    ASSERT_TRUE(engine);
    // The loop's last sample leads back into its first: no click at the seam.
    const float seam = std::fabs(engine->samples.back() - engine->samples.front());
    float largestStep = 0;
    for (size_t i = 1; i < engine->samples.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(engine->samples[i] - engine->samples[i - 1]));
    EXPECT_LE(seam, largestStep);
}

}  // namespace
}  // namespace lapline
