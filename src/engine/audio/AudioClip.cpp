#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline {

namespace {
// A minute of stereo at 48 kHz: more than any clip the game ships.
constexpr Uint32 kMaxWavBytes = 64u << 20;
}  // namespace

std::shared_ptr<const AudioClip> loadWavClip(const std::filesystem::path& path) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
        log::error("Audio: cannot load " + path.string() + ": " + why);
        return nullptr;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return fail(ec.message());
    if (size > kMaxWavBytes)
        return fail("larger than " + std::to_string(kMaxWavBytes) + " bytes");

    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &wav, &data, &bytes))
        return fail(SDL_GetError());
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(data, SDL_FreeWAV);
    if (wav.channels < 1 || wav.channels > 2)
        return fail(std::to_string(wav.channels) + " channels; 1 or 2 are played");

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels,
                          wav.freq) < 0)
        return fail(SDL_GetError());
    std::vector<Uint8> buffer(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return fail(SDL_GetError());
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;

    auto clip = std::make_shared<AudioClip>();
    clip->name = path.stem().string();
    clip->sampleRate = wav.freq;
    clip->channels = wav.channels;
    clip->samples.resize(converted / sizeof(float));
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
    clip->length = static_cast<float>(clip->frames()) / static_cast<float>(clip->sampleRate);
    return clip;
}

std::shared_ptr<const AudioClip> loadAudioClip(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) {
        log::error("Audio: no clip named '" + std::string(name) + "'");
        return nullptr;
    }
    return loadWavClip(folders::appData() / "audio" / (std::string(name) + ".wav"));
}

}  // namespace lapline
