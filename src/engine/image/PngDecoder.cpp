#include <png.h>

#include <cstring>
#include <memory>

#include "engine/image/ImageDecoder.h"
#include "engine/image/RowScaler.h"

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

// The classic reader, a row at a time, for images shrunk while they are read. Everything it
// touches lives here, outside the function that sets the jump point.
struct PngRows {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const std::uint8_t> bytes;
    size_t at = 0;
    std::string problem;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> whole;  // an interlaced image, needed whole
    std::vector<png_bytep> rows;      // its rows
    std::optional<RowScaler> scaler;
    ~PngRows() { png_destroy_read_struct(&png, &info, nullptr); }
};

void onRowsError(png_structp png, png_const_charp message) {
    static_cast<PngRows*>(png_get_error_ptr(png))->problem = message;
    png_longjmp(png, 1);
}

void onRowsWarning(png_structp, png_const_charp) {}  // as the whole-image reader: not fatal

void readFromMemory(png_structp png, png_bytep into, size_t count) {
    auto& s = *static_cast<PngRows*>(png_get_io_ptr(png));
    if (s.bytes.size() - s.at < count)
        png_error(png, "the data ends too soon");
    std::memcpy(into, s.bytes.data() + s.at, count);
    s.at += count;
}

bool readRows(PngRows& s, int maxSide) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &s, readFromMemory);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    png_read_info(s.png, s.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        s.problem =
            std::to_string(width) + "x" + std::to_string(height) + " is past the size limit";
        return false;
    }
    const auto pixels = static_cast<std::uint64_t>(width) * height;
    if (interlace != PNG_INTERLACE_NONE && pixels > kMaxInterlacedPixels) {
        s.problem = "an interlaced " + std::to_string(width) + "x" + std::to_string(height) +
                    " image is too large to shrink";
        return false;
    }
    // RGBA, 8 bits a channel, whatever the file holds.
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if ((colour & PNG_COLOR_MASK_COLOR) == 0) {
        if (depth < 8)
            png_set_expand_gray_1_2_4_to_8(s.png);
        png_set_gray_to_rgb(s.png);
    }
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s.png);
    else if ((colour & PNG_COLOR_MASK_ALPHA) == 0)
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    if (depth == 16)
        png_set_strip_16(s.png);
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(s.png, s.info) != stride) {
        s.problem = "unexpected row size";
        return false;
    }
    s.scaler.emplace(static_cast<int>(width), static_cast<int>(height), maxSide);
    if (passes > 1) {
        s.whole.resize(stride * height);
        s.rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            s.rows[y] = s.whole.data() + y * stride;
        png_read_image(s.png, s.rows.data());
        for (png_uint_32 y = 0; y < height; ++y)
            s.scaler->add(s.rows[y]);
        return true;
    }
    s.row.resize(stride);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(s.png, s.row.data(), nullptr);
        s.scaler->add(s.row.data());
    }
    return true;
}

}  // namespace

std::optional<DecodedImage> decodePngScaled(std::span<const std::uint8_t> bytes, int maxSide,
                                            std::string* error) {
    PngRows s;
    s.bytes = bytes;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onRowsError, onRowsWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    if (!s.info)
        return fail(error, "PNG: out of memory for the decoder");
    if (!readRows(s, maxSide))
        return fail(error, "PNG: " + s.problem);
    return s.scaler->take();
}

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
