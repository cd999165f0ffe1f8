#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lapline {

// Sound to play: float samples, interleaved when stereo. A clip without samples still has
// its length; it plays as silence for that long.
struct AudioClip {
    std::string name;
    float length = 0;    // seconds
    int sampleRate = 0;  // frames a second; 0 without samples
    int channels = 1;    // 1 or 2
    std::vector<float> samples;

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
};

// A WAV file as a clip at its own rate, mono or stereo; nullptr and an error line when it
// cannot be read.
std::shared_ptr<const AudioClip> loadWavClip(const std::filesystem::path& path);
// The clip content/audio/<name>.wav of the application data folder.
std::shared_ptr<const AudioClip> loadAudioClip(std::string_view name);

}  // namespace lapline
