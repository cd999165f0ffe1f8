#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Png.h"
#include "support/ImageChecks.h"
#include "support/TempDir.h"

namespace lapline::test {
namespace {

namespace fs = std::filesystem;

class Capture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MeshBuilder ground;
        ground.face({{-50, -1, -50}, {50, -1, -50}, {50, -1, 50}, {-50, -1, 50}}, Vec3::up(),
                    {0.3f, 0.6f, 0.2f, 1});
        add(ground.build(), {});
        add(cubeMesh({0.9f, 0.2f, 0.1f, 1}), {-1, 0, 4}).transform().setEulerAngles({0, 30, 0});
        add(cubeMesh({0.2f, 0.3f, 0.9f, 1}), {1.5f, 0.5f, 6});
    }
    std::vector<fs::path> filesIn(const fs::path& dir) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path());
        return out;
    }
    TempDir dir;
};

TEST_F(Capture, TilesAndBandsMakeTheSamePictureAsOneFrame) {
    const Texture whole = frame();
    const fs::path file = dir.path() / "tiled.png";
    // Tiles of 64 pixels and bands of 20 rows: 3 x 5 pieces, the last of each cut short.
    RenderSystem::CaptureLimits limits;
    limits.tileSide = 64;
    limits.bandBytes = kWidth * 4 * 20;
    ASSERT_EQ(renderer->capturePng(world, *camera, {kWidth, kHeight}, file, limits), "");
    const auto tiled = png::load(file);
    ASSERT_TRUE(tiled);
    ASSERT_EQ(tiled->width, kWidth);
    ASSERT_EQ(tiled->height, kHeight);
    EXPECT_LT(meanDifference(whole, *tiled), 0.01f);
}

TEST_F(Capture, SixTimesTheFrameIsTheSameViewLarger) {
    const Texture small = frame();
    const fs::path file = dir.path() / "large.png";
    ASSERT_EQ(renderer->capturePng(world, *camera, {kWidth * 6, kHeight * 6}, file), "");
    const auto large = png::load(file);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, kWidth * 6);
    EXPECT_EQ(large->height, kHeight * 6);
    // The red cube stands left of the middle in both.
    const Color a = averageColor(small, 52, 38, 8, 8);
    const Color b = averageColor(*large, 52 * 6, 38 * 6, 48, 48);
    EXPECT_LT(colorDistance(a, b), 0.08f);
    EXPECT_GT(b.r, b.b + 0.3f);
}

TEST_F(Capture, FailuresLeaveNothingUnderTheName) {
    frame();
    // A folder stands where the file would go: refused before anything is drawn.
    const fs::path taken = dir.path() / "taken.png";
    fs::create_directories(taken / "inside");
    std::string error = renderer->capturePng(world, *camera, {64, 64}, taken);
    EXPECT_EQ(error, "cannot write " + taken.string() + ": is not a regular file");
    EXPECT_TRUE(fs::is_directory(taken / "inside"));

    const fs::path missing = dir.path() / "no-such-folder" / "shot.png";
    error = renderer->capturePng(world, *camera, {64, 64}, missing);
    EXPECT_EQ(error, "cannot write " + missing.string() + ": No such file or directory");
    EXPECT_FALSE(fs::exists(missing));

    const fs::path tooLarge = dir.path() / "huge.png";
    error = renderer->capturePng(world, *camera, {RenderSystem::kMaxCaptureSide + 1, 64}, tooLarge);
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(tooLarge));
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{taken}) << "no temporary file is left";
}

TEST(Png, RoundTripAndBadFiles) {
    TempDir dir;
    Texture image(3, 2);
    image.setPixel(0, 0, {1, 0, 0, 1});
    image.setPixel(2, 1, {0, 0, 1, 0.5f});
    const fs::path file = dir.path() / "a.png";
    ASSERT_TRUE(png::save(image, file));
    auto back = png::load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, image.pixels) << "rows keep their order, bottom row first";
    const auto sprite = png::loadSprite(file);
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->texture->pixels, image.pixels);

    std::string error;
    EXPECT_FALSE(png::load(dir.path() / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    std::ofstream(dir.path() / "text.png") << "not a picture";
    EXPECT_FALSE(png::load(dir.path() / "text.png", &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
    // Cut off in the middle of its data.
    const auto size = fs::file_size(file);
    fs::copy_file(file, dir.path() / "cut.png");
    fs::resize_file(dir.path() / "cut.png", size - 20);
    EXPECT_FALSE(png::load(dir.path() / "cut.png", &error));
    // Larger than the caller allows.
    EXPECT_FALSE(png::load(file, &error, 2));
}

}  // namespace
}  // namespace lapline::test
