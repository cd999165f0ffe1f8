/*
 * Loads fonts through FreeType, rasterises glyphs into atlases on demand and decodes the UTF-8
 * text they are asked for. FontLibrary keeps one face per weight and one atlas per weight and
 * pixel size, and trim() drops the atlases that have fallen out of use. The atlases of one weight
 * share its face, so each sets its own size on it before use. New glyphs change only the pixels in
 * memory; upload() then moves them to the GPU, once texture() has made a first texture.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline {

namespace {

// Every atlas start, across all atlases: a layout made against one never matches another.
std::uint64_t nextGeneration() {
    // Starts at 1 and is shared by all atlases, so even an atlas dropped and made again gets a new
    // number.
    static std::uint64_t counter = 0;
    return ++counter;
}

constexpr size_t kMaxAtlases = 12;

}  // namespace

// Owns a FreeType face and remembers the size last set on it, so that switching between atlases
// sets the size only when it differs. The FT_Face from get() keeps that size only until the next
// get() with another.
class FontFace {
public:
    FontFace(FT_Face face) : face_(face) {}
    ~FontFace() { FT_Done_Face(face_); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    FT_Face get(int pixelSize) {
        if (pixelSize != size_) {
            FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
            size_ = pixelSize;
        }
        return face_;
    }

private:
    FT_Face face_;
    int size_ = 0;
};

struct FontLibrary::FreeType {
    FT_Library library = nullptr;
    FreeType() { FT_Init_FreeType(&library); }
    ~FreeType() {
        if (library)
            FT_Done_FreeType(library);
    }
};

// FreeType gives these metrics in 64ths of a pixel: 832 means 13 pixels. The side doubles from
// 256, so the largest is reached after one step for sizes up to 48 and after two above that.
GlyphAtlas::GlyphAtlas(FontFace& face, int pixelSize)
    : face_(face),
      pixelSize_(pixelSize),
      // Room for a few labels' glyphs at first; a full atlas grows to its largest, then
      // starts over.
      side_(kFirstSide),
      largestSide_(pixelSize <= 48 ? 512 : 1024) {
    FT_Face f = face_.get(pixelSize_);
    ascender_ = static_cast<float>(f->size->metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(f->size->metrics.descender) / 64.0f;
    lineHeight_ = static_cast<float>(f->size->metrics.height) / 64.0f;
    clear();
}

// Forgets every glyph but keeps the side reached so far. Glyph references handed out earlier
// dangle after this.
void GlyphAtlas::clear() {
    pixels_.assign(static_cast<size_t>(side_) * side_, 0);
    // A solid corner texel: plain rectangles can share the atlas's texture.
    pixels_[0] = 255;
    glyphs_.clear();
    // Starting at 2 leaves a blank texel beside the solid corner, so linear filtering does not
    // bleed it into a glyph.
    penX_ = 2;
    penY_ = 2;
    rowHeight_ = 0;
    dirty_ = true;
    generation_ = nextGeneration();
}

void GlyphAtlas::grow() {
    // The glyphs keep their pixels; only the texture's size changes, so the text laid out
    // before stays right.
    const int side = side_ * 2;
    // Copied row by row, since a row's start moves with the width: row 3 goes from 3 * 256 to 3 *
    // 512.
    std::vector<std::uint8_t> grown(static_cast<size_t>(side) * side, 0);
    for (int row = 0; row < side_; ++row)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row) * side_, side_,
                    grown.begin() + static_cast<std::ptrdiff_t>(row) * side);
    pixels_ = std::move(grown);
    side_ = side;
    dirty_ = true;
}

// Fills shelves from left to right, each as high as its tallest glyph, with a texel free between
// neighbours. False means no room at this side; the caller then grows or clears the atlas and
// tries again.
bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    if (width + 2 > side_ || height + 2 > side_)
        return false;
    if (penX_ + width + 1 > side_) {
        penX_ = 2;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + height + 1 > side_)
        return false;
    x = penX_;
    y = penY_;
    penX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    return true;
}

// The reference holds until clear(), which a later call for a new glyph may cause. Glyphs that
// fail to load or fit are stored too, without a picture, so they are not tried each time.
const Glyph& GlyphAtlas::glyph(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end())
        return it->second;
    FT_Face f = face_.get(pixelSize_);
    Glyph g;
    g.index = FT_Get_Char_Index(f, codePoint);
    if (FT_Load_Glyph(f, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        return glyphs_[codePoint] = g;
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    g.left = static_cast<float>(f->glyph->bitmap_left);
    g.top = static_cast<float>(f->glyph->bitmap_top);
    g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    int x = 0, y = 0;
    // A space has no bitmap: it takes no room in the atlas and only moves the pen.
    if (w > 0 && h > 0) {
        bool placed = place(w, h, x, y);
        while (!placed && side_ < largestSide_) {
            grow();
            placed = place(w, h, x, y);
        }
        if (!placed) {
            clear();  // full at its largest: start again with what is asked for from now on
            if (!place(w, h, x, y))
                return glyphs_[codePoint] = g;
        }
        for (int row = 0; row < h; ++row) {
            // FreeType's rows run top down; the atlas's bottom up.
            const std::uint8_t* src = bitmap.buffer + row * bitmap.pitch;
            // With y = 2 and h = 10, the bitmap's row 0 goes to atlas row 11 and its row 9 to row
            // 2.
            std::copy(src, src + w,
                      pixels_.begin() + static_cast<std::ptrdiff_t>(y + h - 1 - row) * side_ + x);
        }
        g.atlas = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                   static_cast<float>(h)};
        dirty_ = true;
    }
    return glyphs_[codePoint] = g;
}

float GlyphAtlas::kerning(const Glyph& left, const Glyph& right) const {
    FT_Face f = face_.get(pixelSize_);
    // Index 0 is the font's missing glyph, which has no kerning pairs.
    if (!FT_HAS_KERNING(f) || !left.index || !right.index)
        return 0;
    FT_Vector k{};
    FT_Get_Kerning(f, left.index, right.index, FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.0f;
}

GLuint GlyphAtlas::texture() {
    if (!texture_)
        makeTexture();
    return texture_.get();
}

void GlyphAtlas::makeTexture() {
    texture_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The new texture has no pixels yet, so the next upload() must fill it.
    dirty_ = true;
}

void GlyphAtlas::upload() {
    if (!dirty_ || !texture_)
        return;
    // Into a new texture: the frame still being drawn may read the old one, and writing to it
    // would wait for that frame to end. GL frees the old one when the frame is done with it.
    makeTexture();
    // Rows are side_ single bytes without padding, so they are read with an alignment of 1.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side_, side_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels_.data());
    dirty_ = false;
}

FontLibrary::FontLibrary() : freetype_(std::make_unique<FreeType>()) {}
// Atlases refer to faces, and faces belong to the FreeType library, so they go in that order;
// freetype_ is destroyed after this body.
FontLibrary::~FontLibrary() {
    atlases_.clear();
    for (auto& face : faces_)
        face.reset();
}

std::filesystem::path FontLibrary::fontFile(FontWeight weight) {
    const char* name = weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::filesystem::path candidates[] = {
        folders::appData() / "fonts" / name,
        std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name,
    };
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec))
            return c;
    }
    // With no file found, the system path is returned, so the load fails and the error names it.
    return candidates[1];
}

GlyphAtlas* FontLibrary::atlas(FontWeight weight, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    const int w = weight == FontWeight::Bold ? 1 : 0;
    auto& face = faces_[static_cast<size_t>(w)];
    if (!face) {
        // A failed load is not repeated, which keeps the error to one log line per weight.
        if (tried_[static_cast<size_t>(w)])
            return nullptr;
        tried_[static_cast<size_t>(w)] = true;
        const auto file = fontFile(weight);
        FT_Face f = nullptr;
        if (!freetype_->library || FT_New_Face(freetype_->library, file.c_str(), 0, &f) != 0) {
            log::error("Text: cannot load the font " + file.string() +
                       " (install fonts-dejavu-core); text is not drawn");
            return nullptr;
        }
        face = std::make_unique<FontFace>(f);
    }
    const std::pair key{w, pixelSize};
    // Moves the key to the end with the current trim count, so recent_ stays ordered by use and
    // has one entry per atlas.
    std::erase_if(recent_, [&](const Use& u) { return u.key == key; });
    recent_.push_back({key, trims_});
    auto& slot = atlases_[key];
    if (!slot)
        slot = std::make_unique<GlyphAtlas>(*face, pixelSize);
    return slot.get();
}

void FontLibrary::trim() {
    ++trims_;
    // An atlas last asked for at trim count 10 goes when the count reaches 311, or sooner if there
    // are too many. Checking the front is enough, because it is the longest unused.
    while (!recent_.empty() &&
           (atlases_.size() > kMaxAtlases || recent_.front().trim + kIdleTrims < trims_)) {
        atlases_.erase(recent_.front().key);
        recent_.erase(recent_.begin());
    }
}

// A broken sequence gives U+FFFD and skips one byte only, so a valid character right after it is
// still found.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80             ? 0
                          : (c & 0xe0) == 0xc0 ? 1
                          : (c & 0xf0) == 0xe0 ? 2
                          : (c & 0xf8) == 0xf0 ? 3
                                               : -1;
        const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= text.size();
        if (extra < 0 || truncated) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The shift keeps the lead byte's payload bits: E2 82 AC has two extra bytes, so the mask
        // is 0x0f and the code point grows from 2 to 0x82 to 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3f);
        }
        // The smallest code point each length may carry: C0 80 decodes to 0, below 0x80, and so
        // gives two U+FFFD. Surrogates and values above 0x10ffff are refused as well.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace lapline
