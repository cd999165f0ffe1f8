#include "engine/image/ImageDecoder.h"

#include <algorithm>
#include <array>

namespace lapline::image {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

template <size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (startsWith(bytes, kPngSignature))
        return decodePng(bytes, error);
    if (startsWith(bytes, kJpegSignature))
        return decodeJpeg(bytes, error);
    if (error)
        *error = "not a PNG or JPEG image";
    return std::nullopt;
}

}  // namespace lapline::image
