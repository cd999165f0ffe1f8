#include "engine/audio/AudioSource.h"

namespace lapline {

float AudioSource::listenerVolume = 1;
bool AudioSource::listenerPaused = false;

}  // namespace lapline
