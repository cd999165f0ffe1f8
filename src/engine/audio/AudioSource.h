#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace lapline {

// Plays a clip: how loud (volume 0 ... 1, mute), how fast (pitch, 1 as recorded, 2 an octave
// up), once or looped, and in which volume group (a sound effect unless it is music). The audio
// system mixes what the sources describe; without one (a headless run) they keep their state only.
// A clip played to its end stops the source.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // The copy describes the same sound but does not play until it is told to.
    AudioSource(const AudioSource& other)
        : Component(other),
          clip(other.clip),
          volume(other.volume),
          pitch(other.pitch),
          mute(other.mute),
          loop(other.loop),
          playOnCreate(other.playOnCreate),
          group(other.group) {}

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool playOnCreate = false;
    AudioGroup group = AudioGroup::Effects;

    // From the start of the clip, also when it was playing already.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Tells one play() from the next; the mixer keeps each one's place in the clip by it.
    uint64_t playId() const { return playId_; }

    // Every source together: the listener's volume and pause.
    static float listenerVolume;
    static bool listenerPaused;

protected:
    void onEnable() override {
        if (playOnCreate)
            play();
    }
    void onDisable() override { stop(); }

private:
    bool playing_ = false;
    uint64_t playId_ = 0;
};

}  // namespace lapline
