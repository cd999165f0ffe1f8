#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"

namespace lapline {

class World;

// The sound of the game: once a frame it hands what the playing audio sources describe
// (clip, volume, mute, pitch, loop, the listener's volume and pause) to the mixer, and stops
// the sources whose clip has played out. Output goes to the default sound device through
// SDL; with no device the mixer runs on the frame clock instead, silent but with the same
// timing, after one warning line. Recording runs on the frame clock too and keeps what it
// mixes (tests listen to it).
class AudioSystem final : public EngineSystem {
public:
    enum class Output { Device, Silent, Record };
    static constexpr int kSilentRate = 48000;

    explicit AudioSystem(Output output = Output::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool silent() const { return device_ == 0; }
    const Mixer& mixer() const { return *mixer_; }
    Mixer& mixer() { return *mixer_; }
    // What a recording output has mixed since the last call: stereo frames at kSilentRate,
    // two floats each.
    std::vector<float> takeRecording();

    // After the frame's hooks, where drawing happens.
    void draw(World& world) override;

private:
    std::unique_ptr<Mixer> mixer_;
    std::uint32_t device_ = 0;
    double silentFrames_ = 0;  // frames the silent clock owes the mixer
    bool recording_ = false;
    std::vector<float> recorded_;
};

}  // namespace lapline
