#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace lapline {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};

// Plays a clip. Output goes to the audio system when there is one; headless runs keep the
// state only.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnCreate = false;

    void play() { playing_ = clip != nullptr; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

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
};

}  // namespace lapline
