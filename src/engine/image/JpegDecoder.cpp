// jpeglib.h needs the size types of stdio.h before it.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

#include <jpeglib.h>
// The message codes; after jpeglib.h.
#include <jerror.h>

#include "engine/image/ImageDecoder.h"
#include "engine/image/RowScaler.h"

namespace lapline::image {

namespace {

// Progressive files can ask for a great many scans of the same pixels; a real creative
// needs a handful.
constexpr int kMaxScans = 100;
constexpr long kMaxDecoderMemory = 256L << 20;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings are corrupt or missing data; such an image is refused like a broken one.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0)
        onError(cinfo);
}

void onProgress(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        onError(cinfo);
    }
}

// Everything the decode touches lives outside the function that calls setjmp, so a jump
// leaves no destructor unrun and no local in an unknown state.
struct JpegState {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    DecodedImage decoded;
    std::optional<RowScaler> scaler;
    std::vector<std::uint8_t> row;
    std::string problem;
};

bool run(JpegState& s, std::span<const std::uint8_t> bytes, int maxSide) {
    jpeg_decompress_struct& cinfo = s.cinfo;
    cinfo.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = onError;
    s.errors.base.emit_message = onMessage;
    if (setjmp(s.errors.jump)) {
        s.problem = s.errors.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    s.progress.progress_monitor = onProgress;
    cinfo.progress = &s.progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxSide ||
        cinfo.image_height > kMaxSide) {
        s.problem = std::to_string(cinfo.image_width) + "x" + std::to_string(cinfo.image_height) +
                    " is past the size limit";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    // The decoder's own scaling (1/2, 1/4, 1/8) as far as it stays at or above the size
    // wanted; the rest is averaged row by row.
    const auto longest = static_cast<int>(std::max(cinfo.image_width, cinfo.image_height));
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    while (cinfo.scale_denom < 8 && longest / static_cast<int>(cinfo.scale_denom * 2) >= maxSide)
        cinfo.scale_denom *= 2;
    jpeg_start_decompress(&cinfo);
    const auto width = static_cast<int>(cinfo.output_width);
    const auto height = static_cast<int>(cinfo.output_height);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (std::max(width, height) > maxSide) {
        s.scaler.emplace(width, height, maxSide);
        s.row.resize(stride);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW target = s.row.data();
            jpeg_read_scanlines(&cinfo, &target, 1);
            s.scaler->add(s.row.data());
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        s.decoded = s.scaler->take();
        return true;
    }
    s.decoded.width = width;
    s.decoded.height = height;
    s.decoded.rgba.resize(stride * static_cast<size_t>(height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // The file's first row is the texture's last.
        const auto row = static_cast<size_t>(height - 1 - static_cast<int>(cinfo.output_scanline));
        JSAMPROW target = s.decoded.rgba.data() + row * stride;
        jpeg_read_scanlines(&cinfo, &target, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<DecodedImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string* error,
                                       int maxSide) {
    JpegState state;
    if (!run(state, bytes, maxSide)) {
        if (error)
            *error = "JPEG: " + state.problem;
        return std::nullopt;
    }
    return std::move(state.decoded);
}

}  // namespace lapline::image
