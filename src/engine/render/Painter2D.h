#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

namespace lapline {

class GpuResources;
namespace shaders {
struct Screen;
}

// Glyph rectangles of a text laid out in a box, relative to the box's bottom left.
struct TextLayout {
    struct Quad {
        Rect screen;
        Rect atlas;  // pixels in the atlas
    };
    std::vector<Quad> quads;
    std::uint64_t generation = 0;  // of the atlas the glyphs are in
};

// Lines split at '\n', each placed by the alignment; the block as a whole too.
TextLayout layoutText(GlyphAtlas& atlas, std::u32string_view text, Vec2 box,
                      TextAlignment alignment);

// Draws the screen layer: rectangles, images and text in pixels with the origin at the
// bottom left, in the order they are given, blended over the frame. Queued quads that share
// a texture go out in one draw.
class Painter2D {
public:
    Painter2D(GpuResources& resources, FontLibrary& fonts, const shaders::Screen& shader);
    ~Painter2D();
    Painter2D(const Painter2D&) = delete;
    Painter2D& operator=(const Painter2D&) = delete;

    PixelSize size() const { return size_; }

    // A filled rectangle.
    void rect(Rect r, Color color);
    // A textured quad: corners bottom left, bottom right, top right, top left; uv in 0 ... 1
    // of the texture.
    void quad(const std::array<Vec2, 4>& corners, const std::shared_ptr<const Texture>& texture,
              Rect uv, Color color);
    // Text in a box; `owner` keys the layout kept from frame to frame, so unchanged text is
    // not laid out again.
    void text(const void* owner, std::string_view utf8, Rect box, const TextStyle& style);

    // --- for the render system ---
    void begin(PixelSize size);
    // Draws what was queued; returns the draw calls made.
    int flush();
    // Hands the glyphs new to the queued text to GL (flush does it too).
    void uploadGlyphs();
    // A fingerprint of what is queued, its glyphs uploaded: the same for two frames that
    // draw the same.
    std::uint64_t fingerprint() const;
    size_t cachedLayouts() const { return layouts_.size(); }
    // Layouts made since start (tests: unchanged text is not laid out again).
    std::uint64_t layoutsMade() const { return layoutsMade_; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    // How a batch's texture is read: an image's colours, or a glyph atlas's coverage.
    enum class Sampling { Colour, Coverage };
    struct Batch {
        GLuint texture;
        Sampling sampling;
        GLsizei first, count;
    };
    struct CachedLayout {
        std::u32string text;
        std::string source;
        int pixelSize = 0;
        Vec2 box;
        TextAlignment alignment{};
        FontWeight weight{};
        TextLayout layout;
        bool used = false;
    };

    void push(GLuint texture, const std::array<Vec2, 4>& corners, Rect uv, Color color,
              Sampling sampling = Sampling::Colour);

    GpuResources& resources_;
    FontLibrary& fonts_;
    const shaders::Screen& shader_;
    PixelSize size_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::unordered_map<const void*, CachedLayout> layouts_;
    std::vector<GlyphAtlas*> atlasesUsed_;
    std::uint64_t layoutsMade_ = 0;
    gl::VertexArray vertexArray_;
    gl::Buffer vertexBuffer_;
    gl::Buffer indexBuffer_;
    size_t indexCapacity_ = 0;
};

}  // namespace lapline
