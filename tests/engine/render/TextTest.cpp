#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Painter2D.h"

namespace lapline::test {
namespace {

TEST(Utf8, DecodesAndReplacesWhatIsBroken) {
    const struct {
        std::string text;
        std::u32string expected;
    } cases[] = {
        {"Lap 1/3", U"Lap 1/3"},
        {"Zeit \xc3\xbc \xe2\x80\x93 \xf0\x9f\x8f\x81", U"Zeit \u00fc \u2013 \U0001F3C1"},
        {"\xc3", U"\uFFFD"},                      // cut short
        {"a\x80z", U"a\uFFFDz"},                  // a lone continuation byte
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // an overlong slash
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

TEST(GlyphAtlas, AFullAtlasGrowsKeepingItsGlyphsThenStartsOverAtItsLargest) {
    FontLibrary fonts;
    GlyphAtlas* atlas = fonts.atlas(FontWeight::Regular, 48);
    ASSERT_TRUE(atlas) << "DejaVu Sans is missing";
    EXPECT_EQ(atlas->side(), GlyphAtlas::kFirstSide);
    const Rect a = atlas->glyph(U'A').atlas;
    const std::uint64_t generation = atlas->generation();
    char32_t next = 0x100;  // Latin, Greek, Cyrillic: a glyph each
    while (atlas->side() == GlyphAtlas::kFirstSide && next < 0x800)
        atlas->glyph(next++);
    EXPECT_EQ(atlas->side(), 2 * GlyphAtlas::kFirstSide);
    EXPECT_EQ(atlas->generation(), generation) << "grown, the text laid out before holds";
    EXPECT_EQ(atlas->glyph(U'A').atlas, a);
    while (atlas->generation() == generation && next < 0x800)
        atlas->glyph(next++);
    EXPECT_NE(atlas->generation(), generation) << "full at its largest, it starts over";
    EXPECT_EQ(atlas->side(), 2 * GlyphAtlas::kFirstSide);
}

TEST(FontLibrary, AnAtlasNoTextHasUsedForAWhileGoesAndOneInUseStays) {
    FontLibrary fonts;
    GlyphAtlas* inUse = fonts.atlas(FontWeight::Regular, 20);
    ASSERT_TRUE(inUse) << "DejaVu Sans is missing";
    fonts.atlas(FontWeight::Bold, 84);  // a menu title's size, then the menu goes
    for (std::uint64_t frame = 0; frame < FontLibrary::kIdleTrims; ++frame) {
        fonts.trim();
        EXPECT_EQ(fonts.atlas(FontWeight::Regular, 20), inUse);
    }
    EXPECT_EQ(fonts.atlasCount(), 2u) << "not idle long enough yet";
    fonts.trim();
    EXPECT_EQ(fonts.atlasCount(), 1u);
    EXPECT_EQ(fonts.atlas(FontWeight::Regular, 20), inUse);
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        atlas = fonts.atlas(FontWeight::Regular, 24);
        ASSERT_TRUE(atlas) << "DejaVu Sans is missing: "
                           << FontLibrary::fontFile(FontWeight::Regular);
    }
    // Left and right ends of the glyphs, and their lowest and highest rows.
    Rect extent(const TextLayout& l) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& q : l.quads) {
            x0 = std::min(x0, q.screen.x);
            x1 = std::max(x1, q.screen.x + q.screen.width);
            y0 = std::min(y0, q.screen.y);
            y1 = std::max(y1, q.screen.y + q.screen.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    FontLibrary fonts;
    GlyphAtlas* atlas = nullptr;
    const Vec2 box{400, 100};
};

TEST_F(Layout, AlignmentPlacesTheTextInItsBox) {
    const Rect left = extent(layoutText(*atlas, U"Position 3/12", box, TextAlignment::UpperLeft));
    const Rect right = extent(layoutText(*atlas, U"Position 3/12", box, TextAlignment::LowerRight));
    const Rect middle =
        extent(layoutText(*atlas, U"Position 3/12", box, TextAlignment::MiddleCenter));
    EXPECT_NEAR(left.x, 0, 3);
    EXPECT_NEAR(left.y + left.height, box.y, 6);
    EXPECT_NEAR(right.x + right.width, box.x, 3);
    EXPECT_NEAR(right.y, 0, 8);
    EXPECT_NEAR(middle.x, box.x - (middle.x + middle.width), 2);
    EXPECT_NEAR(middle.y, box.y - (middle.y + middle.height), 8);
    EXPECT_NEAR(left.width, right.width, 0.5f);
}

TEST_F(Layout, LinesBreakAtNewlinesAndSpacesTakeNoQuads) {
    const TextLayout one = layoutText(*atlas, U"AB", box, TextAlignment::UpperLeft);
    const TextLayout two = layoutText(*atlas, U"A\nB", box, TextAlignment::UpperLeft);
    ASSERT_EQ(one.quads.size(), 2u);
    ASSERT_EQ(two.quads.size(), 2u);
    EXPECT_NEAR(two.quads[1].screen.x, two.quads[0].screen.x, 3) << "B starts the second line";
    EXPECT_LT(two.quads[1].screen.y, two.quads[0].screen.y - 20);
    EXPECT_EQ(layoutText(*atlas, U"A B", box, TextAlignment::UpperLeft).quads.size(), 2u);
}

}  // namespace
}  // namespace lapline::test
