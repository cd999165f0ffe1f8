#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

void Utils::MuteAllAudioSources() {
    std::vector<lapline::Ref<lapline::AudioSource>> playing;
    if (const lapline::World* world = lapline::World::currentOrNull()) {
        for (lapline::AudioSource* source : world->findComponents<lapline::AudioSource>()) {
            if (source->isPlaying() && !source->mute)
                playing.emplace_back(source);
        }
    }
    for (const auto& source : playing)
        source->mute = true;
    m_AudioSources = std::move(playing);
}

void Utils::UnMuteAllAudioSources() {
    if (!m_AudioSources)
        return;
    for (const auto& source : *m_AudioSources) {
        if (lapline::AudioSource* live = source.get())
            live->mute = false;
    }
    if (m_AudioSources->empty())
        lapline::log::info(
            "Utils-UnMuteAllAudioSources: was called but found 0 AudioSources, please check if "
            "this behavior is correct.");
}

}  // namespace TovarnSDKSlim
