// Downloaded creatives and ad pictures: any bytes decode to an image of the size they say, or
// to nothing, whole and shrunk while decoded (the row-by-row reader) alike.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/image/ImageDecoder.h"

namespace {

void check(const std::optional<lapline::image::DecodedImage>& image, int maxSide) {
    if (!image)
        return;
    const auto pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    if (image->width <= 0 || image->height <= 0 || image->width > maxSide ||
        image->height > maxSide || image->rgba.size() != pixels * 4)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    namespace image = lapline::image;
    const auto bytes = lapline::fuzz::bytes(data, size);
    std::string error;
    check(image::decode(bytes, &error), image::kMaxSide);
    check(image::decodeScaled(bytes, 7, &error), 7);
    return 0;
}
