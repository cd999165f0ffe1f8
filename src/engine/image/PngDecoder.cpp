#include <png.h>

#include <memory>

#include "engine/image/ImageDecoder.h"

namespace lapline::image {

namespace {

std::optional<DecodedImage> fail(std::string* error, std::string reason) {
    if (error)
        *error = std::move(reason);
    return std::nullopt;
}

// Frees libpng's read state however the decode ends.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    PngImage png;
    png_image& image = png.image;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(error, std::string("PNG: ") + image.message);
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        return fail(error, "PNG: " + std::to_string(image.width) + "x" +
                               std::to_string(image.height) + " is past the size limit");
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedImage decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride stores the first row of the file last: bottom-up, as textures are.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), -stride, nullptr))
        return fail(error, std::string("PNG: ") + image.message);
    return decoded;
}

}  // namespace lapline::image
