#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lapline::image {

// Images from outside (the network, files) are refused past this width or height, before
// any pixel memory is taken.
inline constexpr int kMaxSide = 4096;

// RGBA, 8 bits a channel, rows from the bottom up (as textures hold them).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A PNG or JPEG image, told apart by its first bytes. Nothing, with the reason in `error`,
// for any other data, a decoder error or warning (truncated or corrupt data), or a side
// past kMaxSide.
std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr);

std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> bytes, std::string* error);
std::optional<DecodedImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace lapline::image
