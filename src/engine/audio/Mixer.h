#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace lapline {

// Which volume control a sound answers to besides its own.
enum class AudioGroup { Music, Effects };
constexpr int kAudioGroups = 2;

// One sound as the game describes it this frame.
struct Voice {
    uint64_t id = 0;  // the source's play id: a new one starts at the clip's beginning
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;  // 0 ... 1
    float pitch = 1;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
};

// Mixes voices into stereo float samples at the output's rate. The game hands it the voices
// once a frame; the output (the sound device's thread, or the silent clock) takes samples.
// Each voice keeps its place in its clip from one frame to the next, and a change of gain is
// spread over the next block so it does not click. Each group has a volume of its own (the
// music, the sound effects), applied with the voices' next hand-over.
class Mixer {
public:
    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    // Voices not named any more stop; new ones start.
    void setVoices(const std::vector<Voice>& voices);
    // Paused voices keep their places and sound nothing.
    void setPaused(bool paused);
    // 0 ... 1, 1 unless set.
    void setGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const;

    // Writes frames stereo frames (2 floats each) to out.
    void mix(float* out, int frames);
    // Moves every voice on as mixing would, for the silent output.
    void advance(int frames);
    // Voices that played a clip once to its end since the last call.
    std::vector<uint64_t> takeFinished();
    size_t voiceCount() const;

private:
    struct Playing {
        Voice voice;
        double position = 0;  // frames into the clip
        float appliedGain = 0;
        bool started = false;
        bool done = false;
    };
    void run(Playing& p, float* out, int frames);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
    std::vector<uint64_t> finished_;
    bool paused_ = false;
    float groupVolumes_[kAudioGroups] = {1, 1};
};

}  // namespace lapline
