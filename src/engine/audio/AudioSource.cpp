#include "engine/audio/AudioSource.h"

#include <atomic>

namespace lapline {

float AudioSource::listenerVolume = 1;
bool AudioSource::listenerPaused = false;

void AudioSource::play() {
    static std::atomic<uint64_t> lastPlayId{0};
    playing_ = clip != nullptr;
    playId_ = ++lastPlayId;
}

}  // namespace lapline
