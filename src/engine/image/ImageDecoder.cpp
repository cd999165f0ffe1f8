#include "engine/image/ImageDecoder.h"

#include <png.h>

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

std::optional<DecodedImage> decodeScaled(std::span<const std::uint8_t> bytes, int maxSide,
                                         std::string* error) {
    maxSide = std::clamp(maxSide, 1, kMaxSide);
    if (startsWith(bytes, kPngSignature)) {
        // One within the size needs no shrinking: the whole-image reader takes it.
        png_image header{};
        header.version = PNG_IMAGE_VERSION;
        const bool small = png_image_begin_read_from_memory(&header, bytes.data(), bytes.size()) &&
                           header.width <= static_cast<png_uint_32>(maxSide) &&
                           header.height <= static_cast<png_uint_32>(maxSide);
        png_image_free(&header);
        return small ? decodePng(bytes, error) : decodePngScaled(bytes, maxSide, error);
    }
    if (startsWith(bytes, kJpegSignature))
        return decodeJpeg(bytes, error, maxSide);
    return decode(bytes, error);
}

}  // namespace lapline::image
