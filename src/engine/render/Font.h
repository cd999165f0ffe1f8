#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/GlObjects.h"
#include "engine/render/TextStyle.h"

namespace lapline {

// One glyph in an atlas: its place in the atlas texture and how it sits on the baseline, in
// pixels (y up).
struct Glyph {
    Rect atlas;               // pixels in the atlas, origin at its bottom left
    float left = 0;           // from the pen to the bitmap's left edge
    float top = 0;            // from the baseline up to the bitmap's top edge
    float advance = 0;        // pen movement to the next glyph
    std::uint32_t index = 0;  // the font's glyph index, for kerning
};

class FontFace;

// The glyphs of one face at one pixel size, rasterised on first use into one texture.
// When the texture is full it doubles, up to its largest; full at that, it starts over, and
// its generation counts up so that text laid out before is laid out again.
class GlyphAtlas {
public:
    static constexpr int kFirstSide = 256;

    GlyphAtlas(FontFace& face, int pixelSize);
    const Glyph& glyph(char32_t codePoint);
    float kerning(const Glyph& left, const Glyph& right) const;
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative, below the baseline
    float lineHeight() const { return lineHeight_; }
    int pixelSize() const { return pixelSize_; }
    std::uint64_t generation() const { return generation_; }
    int side() const { return side_; }
    // The texture's name; upload() brings it up to date with the glyphs added since, under a
    // new name.
    GLuint texture();
    void upload();

private:
    void clear();
    void grow();
    void makeTexture();
    bool place(int width, int height, int& x, int& y);

    FontFace& face_;
    int pixelSize_;
    int side_;
    int largestSide_;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    std::vector<std::uint8_t> pixels_;  // side * side coverage, rows bottom-up
    std::unordered_map<char32_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // shelf packing from the bottom left
    bool dirty_ = true;
    std::uint64_t generation_ = 1;
    gl::TextureName texture_;
};

// The fonts text is drawn in: DejaVu Sans, regular and bold, through FreeType.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when the font file is missing (logged once); text is then not drawn. The atlas
    // lives at least until the next trim().
    GlyphAtlas* atlas(FontWeight weight, int pixelSize);
    // Once a frame: drops the least recently used atlases beyond a dozen, and those no text
    // has used for kIdleTrims calls (the sizes of a screen that has gone).
    void trim();
    static constexpr std::uint64_t kIdleTrims = 300;
    // Where the font files are looked for: content/fonts, then the system's.
    static std::filesystem::path fontFile(FontWeight weight);
    size_t atlasCount() const { return atlases_.size(); }

private:
    struct FreeType;
    std::unique_ptr<FreeType> freetype_;
    std::array<std::unique_ptr<FontFace>, 2> faces_;
    std::array<bool, 2> tried_{};
    std::map<std::pair<int, int>, std::unique_ptr<GlyphAtlas>> atlases_;
    struct Use {
        std::pair<int, int> key;
        std::uint64_t trim;  // trims_ when it was last asked for
    };
    std::vector<Use> recent_;  // least recently used first
    std::uint64_t trims_ = 0;
};

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace lapline
