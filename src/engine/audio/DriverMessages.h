#pragma once

namespace lapline::audio_driver {

// Keeps the sound driver's own messages off standard error, before the audio device opens.
// On the desktop ALSA prints every step of its probing (eight lines on a machine without a
// sound card) before SDL reports the one failure the game turns into its own line; a web
// page's audio prints nothing.
void silenceMessages();

}  // namespace lapline::audio_driver
