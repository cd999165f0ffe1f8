#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/DriverMessages.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace lapline {

namespace {
void SDLCALL fillDevice(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                    bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

AudioSystem::AudioSystem(Output output) {
    if (output != Output::Device) {
        mixer_ = std::make_unique<Mixer>(kSilentRate);
        recording_ = output == Output::Record;
        return;
    }
    std::string why;
    audio_driver::silenceMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = fillDevice;
        SDL_AudioSpec have{};
        // The mixer must exist before the device calls it, at the rate the device takes.
        mixer_ = std::make_unique<Mixer>(want.freq);
        want.userdata = mixer_.get();
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            SDL_PauseAudioDevice(device_, 0);
            log::info(std::string("Audio: playing through ") +
                      (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "SDL"));
        }
    }
    if (device_ == 0) {
        mixer_ = std::make_unique<Mixer>(kSilentRate);
        log::warning("Audio: no sound device (" + why + "); the game runs silent");
    }
}

AudioSystem::~AudioSystem() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback, so the mixer can go after
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::vector<float> AudioSystem::takeRecording() {
    return std::exchange(recorded_, {});
}

void AudioSystem::draw(World& world) {
    std::vector<AudioSource*> sources;
    std::vector<Voice> voices;
    for (AudioSource* s : world.findComponents<AudioSource>()) {
        if (!s->isActiveAndEnabled() || !s->isPlaying())
            continue;
        const float gain = s->mute ? 0.0f : s->volume * AudioSource::listenerVolume;
        voices.push_back({s->playId(), s->clip, gain, s->pitch, s->loop, s->group});
        sources.push_back(s);
    }
    mixer_->setPaused(AudioSource::listenerPaused);
    mixer_->setVoices(voices);
    if (silent()) {
        silentFrames_ += static_cast<double>(world.time().unscaledFrameTime) * mixer_->sampleRate();
        const auto frames = static_cast<int>(silentFrames_);
        silentFrames_ -= frames;
        if (recording_) {
            const size_t at = recorded_.size();
            recorded_.resize(at + 2 * static_cast<size_t>(frames));
            mixer_->mix(recorded_.data() + at, frames);
        } else {
            mixer_->advance(frames);
        }
    }
    for (uint64_t id : mixer_->takeFinished()) {
        for (AudioSource* s : sources) {
            if (s->playId() == id)
                s->stop();
        }
    }
}

}  // namespace lapline
