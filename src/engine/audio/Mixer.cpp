#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lapline {

namespace {
constexpr float kMinPitch = 0.05f, kMaxPitch = 4.0f;

// Frames of a clip: its samples, or its length when it has none.
double clipFrames(const AudioClip& clip, int outputRate) {
    if (clip.sampleRate > 0)
        return static_cast<double>(clip.frames());
    return static_cast<double>(clip.length) * outputRate;
}
}  // namespace

void Mixer::setVoices(const std::vector<Voice>& voices) {
    std::lock_guard lock(mutex_);
    std::vector<Playing> next;
    next.reserve(voices.size());
    for (const Voice& v : voices) {
        if (!v.clip)
            continue;
        auto it = std::find_if(playing_.begin(), playing_.end(),
                               [&](const Playing& p) { return p.voice.id == v.id; });
        if (it != playing_.end() && it->done) {
            next.push_back(*it);  // stays finished while the game still names it
            continue;
        }
        Playing p = it != playing_.end() ? *it : Playing{};
        p.voice = v;
        p.voice.gain = std::clamp(v.gain, 0.0f, 1.0f) * groupVolumes_[static_cast<int>(v.group)];
        p.voice.pitch = std::clamp(v.pitch, kMinPitch, kMaxPitch);
        if (!p.started) {
            p.appliedGain = p.voice.gain;  // a new sound starts at its own loudness
            p.started = true;
        }
        next.push_back(std::move(p));
    }
    playing_ = std::move(next);
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void Mixer::setGroupVolume(AudioGroup group, float volume) {
    std::lock_guard lock(mutex_);
    groupVolumes_[static_cast<int>(group)] =
        std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float Mixer::groupVolume(AudioGroup group) const {
    std::lock_guard lock(mutex_);
    return groupVolumes_[static_cast<int>(group)];
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_)
        return;
    for (Playing& p : playing_)
        run(p, out, frames);
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(int frames) {
    std::lock_guard lock(mutex_);
    if (paused_)
        return;
    for (Playing& p : playing_)
        run(p, nullptr, frames);
}

void Mixer::run(Playing& p, float* out, int frames) {
    if (p.done)
        return;
    const AudioClip& clip = *p.voice.clip;
    const double length = clipFrames(clip, sampleRate_);
    const double rate = clip.sampleRate > 0 ? clip.sampleRate : sampleRate_;
    const double step = p.voice.pitch * rate / sampleRate_;
    const bool hasSamples = clip.sampleRate > 0 && length >= 1 && out;
    const float startGain = p.appliedGain, endGain = p.voice.gain;
    const auto channels = static_cast<size_t>(clip.channels);

    auto finish = [&] {
        p.done = true;
        finished_.push_back(p.voice.id);
    };
    for (int i = 0; i < frames && !p.done; ++i) {
        if (p.position >= length) {
            if (!p.voice.loop || length <= 0) {
                finish();
                break;
            }
            p.position = std::fmod(p.position, length);
        }
        if (hasSamples) {
            const auto at = static_cast<size_t>(p.position);
            const auto last = static_cast<size_t>(length) - 1;
            const size_t next = at < last ? at + 1 : (p.voice.loop ? 0 : at);
            const auto t = static_cast<float>(p.position - static_cast<double>(at));
            const float gain = startGain + (endGain - startGain) * (static_cast<float>(i) / frames);
            for (size_t c = 0; c < 2; ++c) {
                const size_t from = std::min(c, channels - 1);
                const float a = clip.samples[at * channels + from];
                const float b = clip.samples[next * channels + from];
                out[2 * i + c] += (a + (b - a) * t) * gain;
            }
        }
        p.position += step;
        // A clip played once ends with its last frame, as the device hears it.
        if (!p.voice.loop && p.position >= length)
            finish();
    }
    p.appliedGain = endGain;
}

std::vector<uint64_t> Mixer::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.done; }));
}

}  // namespace lapline
