/*
 * Satisfies the audio system's silenceMessages call with an empty body.
 */
#include "engine/audio/DriverMessages.h"

namespace lapline::audio_driver {

void silenceMessages() {}

}  // namespace lapline::audio_driver
