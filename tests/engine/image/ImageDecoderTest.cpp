#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/image/ImageDecoder.h"
#include "engine/image/ImageFiles.h"

namespace {

using namespace lapline;

// The pixel at (x, y), y counted from the bottom row.
std::vector<int> pixelAt(const image::DecodedImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

// Channels within a JPEG's error of the expected colour.
void expectNear(const std::vector<int>& got, std::vector<int> want) {
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], want[c], 24) << "channel " << c;
}

TEST(ImageDecoder, DecodesPngAndJpegBottomRowFirst) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"png", test::encodePng(64, 32)},
        {"jpeg", test::encodeJpeg(64, 32)},
        {"progressive jpeg", test::encodeJpeg(64, 32, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto img = image::decode(c.bytes, &error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width, 64);
        EXPECT_EQ(img->height, 32);
        ASSERT_EQ(img->rgba.size(), 64u * 32u * 4u);
        expectNear(pixelAt(*img, 8, 0), {255, 0, 0, 255});    // bottom left: red
        expectNear(pixelAt(*img, 56, 0), {0, 0, 255, 255});   // bottom right: blue
        expectNear(pixelAt(*img, 30, 30), {0, 255, 0, 255});  // the file's top rows: green
    }
}

TEST(ImageDecoder, RefusesOversizedBrokenAndOtherData) {
    auto png = test::encodePng(16, 16);
    auto jpeg = test::encodeJpeg(16, 16);
    auto truncatedPng = png;
    truncatedPng.resize(png.size() / 2);
    auto truncatedJpeg = jpeg;
    truncatedJpeg.resize(jpeg.size() / 2);
    auto corruptPng = png;
    corruptPng[40] ^= 0xFF;  // inside the compressed data: its checksum no longer matches
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"wide png", test::encodePng(image::kMaxSide + 1, 1)},
        {"tall jpeg", test::encodeJpeg(1, image::kMaxSide + 1)},
        {"truncated png", truncatedPng},
        {"truncated jpeg", truncatedJpeg},
        {"corrupt png", corruptPng},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"jpeg start only", {0xFF, 0xD8, 0xFF}},
        {"text", {'G', 'I', 'F', '8', '9', 'a'}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(image::decode(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ImageDecoder, TheLargestAllowedSideDecodes) {
    const auto img = image::decode(test::encodePng(image::kMaxSide, 2));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, image::kMaxSide);
}

// A creative is kept at the size it is drawn: a huge one is shrunk while it is decoded, the
// colours of its parts kept, its shape too.
TEST(ImageDecoder, AScaledDecodeShrinksToTheSideAskedForAndKeepsTheColours) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int width, height;  // expected
    } cases[] = {
        {"png", test::encodePng(image::kMaxSide, image::kMaxSide), 256, 256},
        {"wide png", test::encodePng(1000, 250), 256, 64},
        {"jpeg", test::encodeJpeg(image::kMaxSide, image::kMaxSide / 2), 256, 128},
        {"progressive jpeg", test::encodeJpeg(2000, 1000, true), 256, 128},
        {"interlaced png", test::encodeInterlacedPng(1000, 1000), 256, 256},
        {"small png, not enlarged", test::encodePng(64, 32), 64, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto img = image::decodeScaled(c.bytes, 256, &error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->height, c.height);
        ASSERT_EQ(img->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
        expectNear(pixelAt(*img, img->width / 8, 0), {255, 0, 0, 255});
        expectNear(pixelAt(*img, img->width - 1 - img->width / 8, 0), {0, 0, 255, 255});
    }
}

TEST(ImageDecoder, AScaledDecodeRefusesWhatAWholeDecodeRefuses) {
    for (const auto& bytes :
         {test::encodePng(image::kMaxSide + 1, 8), test::encodeInterlacedPng(1025, 1024),
          std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}}) {
        std::string error;
        EXPECT_FALSE(image::decodeScaled(bytes, 256, &error));
        EXPECT_FALSE(error.empty());
    }
    auto truncated = test::encodePng(2000, 2000);
    truncated.resize(truncated.size() / 2);
    std::string error;
    EXPECT_FALSE(image::decodeScaled(truncated, 256, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
