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

// The same, shrunk while it is decoded so that neither side is past maxSide (the aspect kept,
// each pixel the average of those it covers; never enlarged). A PNG is read a row at a time and
// a JPEG is first shrunk by its decoder's own scaling, so a huge image costs about the pixels it
// is kept with. An interlaced PNG past kMaxInterlacedPixels is refused: it can only be read
// whole.
std::optional<DecodedImage> decodeScaled(std::span<const std::uint8_t> bytes, int maxSide,
                                         std::string* error = nullptr);
inline constexpr std::uint64_t kMaxInterlacedPixels = 1024 * 1024;

std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> bytes, std::string* error);
std::optional<DecodedImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string* error,
                                       int maxSide = kMaxSide);
std::optional<DecodedImage> decodePngScaled(std::span<const std::uint8_t> bytes, int maxSide,
                                            std::string* error);

}  // namespace lapline::image
