/*
 * Collects a frame's coloured and textured quads in memory and hands them to OpenGL in one go. A
 * frame runs begin(), then rect(), quad() and text() in painting order, then flush(). The three
 * drawing calls end in push(), which adds four vertices and either extends the last batch or
 * starts another. text() takes its glyph places from layoutText() or from the layout kept for its
 * owner. uploadGlyphs() can change the texture names held by the batches, so it has to come before
 * fingerprint() and before the draws.
 */
#include "engine/render/Painter2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Fingerprint.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Mat4.h"
#include "engine/render/Shaders.h"

namespace lapline {

// Works in two passes: the first finds and measures the lines, the second moves a pen along each
// line and places the glyphs. Both add the same kerning and advances, so the measured width is the
// one the pen covers; change them together. Nothing is wrapped or clipped, so text larger than the
// box runs out of it.
TextLayout layoutText(GlyphAtlas& atlas, std::u32string_view text, Vec2 box,
                      TextAlignment alignment) {
    TextLayout out;
    // Lines with their widths first: alignment needs them.
    struct Line {
        // Half-open range into the text; end is the index of the line break or the text's length.
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // Goes one step past the last character so that the final line is closed too. Empty text
    // therefore gives one empty line, and lines.size() - 1 below cannot wrap around.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            float width = 0;
            const Glyph* previous = nullptr;
            for (size_t k = start; k < i; ++k) {
                const Glyph& g = atlas.glyph(text[k]);
                if (previous)
                    width += atlas.kerning(*previous, g);
                width += g.advance;
                previous = &g;
            }
            lines.push_back({start, i, width});
            start = i + 1;
        }
    }
    // The value counts along the columns first, then the rows: 5 gives column 2 and row 1, right
    // and middle.
    const auto a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float lineHeight = std::ceil(atlas.lineHeight());
    // From the first line's ascender to the last line's descender. With ascender 12, descender -4,
    // line height 18 and three lines this is 16 + 36 = 52. In a box 100 high the block's top is
    // then at 100, 76 or 52 for upper, middle and lower, since y grows upwards.
    const float block = atlas.ascender() - atlas.descender() + lineHeight * (lines.size() - 1);
    const float top = row == 0 ? box.y : row == 1 ? (box.y + block) * 0.5f : block;
    float baseline = std::round(top - atlas.ascender());
    for (const Line& line : lines) {
        float pen = column == 0   ? 0
                    : column == 1 ? (box.x - line.width) * 0.5f
                                  : box.x - line.width;
        // Only the start of a line is put on a whole pixel; kerning and advances are added to it
        // unrounded.
        pen = std::round(pen);
        const Glyph* previous = nullptr;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Glyph& g = atlas.glyph(text[k]);
            if (previous)
                pen += atlas.kerning(*previous, g);
            // A glyph without pixels, such as a space, makes no quad but still moves the pen.
            if (g.atlas.width > 0) {
                // The quad's y is its lower edge: a glyph with top 9 and height 12 starts 3 pixels
                // below the baseline.
                out.quads.push_back({{pen + g.left, baseline + g.top - g.atlas.height,
                                      g.atlas.width, g.atlas.height},
                                     g.atlas});
            }
            pen += g.advance;
            previous = &g;
        }
        baseline -= lineHeight;
    }
    out.generation = atlas.generation();
    return out;
}

// Needs a current GL context. The resources, fonts and shader are held by reference and must
// outlive the painter.
Painter2D::Painter2D(GpuResources& resources, FontLibrary& fonts, const shaders::Screen& shader)
    : resources_(resources),
      fonts_(fonts),
      shader_(shader),
      vertexArray_(gl::makeVertexArray()),
      vertexBuffer_(gl::makeBuffer()),
      indexBuffer_(gl::makeBuffer()) {
    glBindVertexArray(vertexArray_.get());
    // The attribute pointers record the buffer bound here, and the vertex array keeps the index
    // buffer binding, so the bindings must be made while it is bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(shaders::kColor);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
}

Painter2D::~Painter2D() = default;

// Starts an empty queue. Layouts stay but lose their mark; text() sets it again, and flush() drops
// those left without it.
void Painter2D::begin(PixelSize size) {
    size_ = size;
    fonts_.trim();
    atlasesUsed_.clear();
    vertices_.clear();
    batches_.clear();
    for (auto& [owner, cached] : layouts_)
        cached.used = false;
}

void Painter2D::push(GLuint texture, const std::array<Vec2, 4>& c, Rect uv, Color color,
                     Sampling sampling) {
    const std::uint8_t rgba[4] = {toByte(color.r), toByte(color.g), toByte(color.b),
                                  toByte(color.a)};
    // Checked before a batch is opened, so an invisible quad neither adds a draw nor splits a
    // batch.
    if (rgba[3] == 0)
        return;
    // Only the last batch can grow, which keeps the painting order: textures A, B, A make three
    // batches. The first index follows from six indices per four vertices, so with 3 quads queued
    // a new batch starts at index 18.
    if (batches_.empty() || batches_.back().texture != texture ||
        batches_.back().sampling != sampling)
        batches_.push_back({texture, sampling, static_cast<GLsizei>(vertices_.size() / 4 * 6), 0});
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 4; ++k)
        vertices_.push_back({c[k].x, c[k].y, us[k], vs[k], {rgba[0], rgba[1], rgba[2], rgba[3]}});
    batches_.back().count += 6;
}

void Painter2D::rect(Rect r, Color color) {
    push(resources_.white(),
         {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height},
          Vec2{r.x, r.y + r.height}},
         {0, 0, 1, 1}, color);
}

void Painter2D::quad(const std::array<Vec2, 4>& corners,
                     const std::shared_ptr<const Texture>& texture, Rect uv, Color color) {
    push(resources_.texture(texture), corners, uv, color);
}

// Two texts drawn with one owner in the same frame both appear, as their quads are already queued,
// but each replaces the other's layout, so neither gains from the cache.
void Painter2D::text(const void* owner, std::string_view utf8, Rect box, const TextStyle& style) {
    if (utf8.empty())
        return;
    const int pixelSize = static_cast<int>(std::lround(style.pixelSize));
    GlyphAtlas* atlas = fonts_.atlas(style.weight, pixelSize);
    if (!atlas)
        return;
    CachedLayout& cached = layouts_[owner];
    cached.used = true;
    const Vec2 boxSize{box.width, box.height};
    // Only the box's size counts, not its position, so text that moves keeps its layout. The atlas
    // generation counts because the quads hold places inside the atlas.
    if (cached.source != utf8 || cached.pixelSize != atlas->pixelSize() ||
        !(cached.box == boxSize) || cached.alignment != style.alignment ||
        cached.weight != style.weight || cached.layout.generation != atlas->generation()) {
        cached.source = std::string(utf8);
        cached.text = decodeUtf8(utf8);
        cached.pixelSize = atlas->pixelSize();
        cached.box = boxSize;
        cached.alignment = style.alignment;
        cached.weight = style.weight;
        cached.layout = layoutText(*atlas, cached.text, boxSize, style.alignment);
        ++layoutsMade_;
        // Rasterising new glyphs may have filled the atlas and started it over.
        if (cached.layout.generation != atlas->generation())
            cached.layout = layoutText(*atlas, cached.text, boxSize, style.alignment);
    }
    const GLuint texture = atlas->texture();
    if (std::find(atlasesUsed_.begin(), atlasesUsed_.end(), atlas) == atlasesUsed_.end())
        atlasesUsed_.push_back(atlas);
    // Atlas places are in pixels and become texture coordinates here: 128 in an atlas 512 wide is
    // 0.25.
    const float side = static_cast<float>(atlas->side());
    auto draw = [&](Vec2 offset, Color color) {
        for (const TextLayout::Quad& q : cached.layout.quads) {
            // The box's corner is rounded instead of each glyph, so the spacing inside the text
            // stays the same wherever the box lies.
            const float x = std::round(box.x) + q.screen.x + offset.x;
            const float y = std::round(box.y) + q.screen.y + offset.y;
            push(texture,
                 {Vec2{x, y}, Vec2{x + q.screen.width, y},
                  Vec2{x + q.screen.width, y + q.screen.height}, Vec2{x, y + q.screen.height}},
                 {q.atlas.x / side, q.atlas.y / side, q.atlas.width / side, q.atlas.height / side},
                 color, Sampling::Coverage);
        }
    };
    if (style.shadow.a > 0) {
        // The shadow falls right and down, and further for larger text: 2 pixels at size 36, and
        // at least 1 however small the text. It is queued first so that the text covers it.
        const float d = std::max(1.0f, std::round(style.pixelSize / 18.0f));
        draw({d, -d}, style.shadow);
    }
    draw({0, 0}, style.color);
}

std::uint64_t Painter2D::fingerprint() const {
    Fingerprint f;
    f.add(std::uint64_t{static_cast<std::uint32_t>(size_.width)} << 32 |
          static_cast<std::uint32_t>(size_.height));
    for (const Vertex& v : vertices_) {
        for (float x : {v.x, v.y, v.u, v.v})
            f.add(x);
        f.add(std::uint64_t{v.rgba[0]} | std::uint64_t{v.rgba[1]} << 8 |
              std::uint64_t{v.rgba[2]} << 16 | std::uint64_t{v.rgba[3]} << 24);
    }
    // A batch's first index is the sum of the counts before it, so it adds nothing here.
    for (const Batch& b : batches_)
        f.add(std::uint64_t{b.texture} << 32 | static_cast<std::uint32_t>(b.count));
    return f.value();
}

// Batches queued under the texture name an atlas had before its upload are moved to the name it
// has after it. Emptying the list makes a second call in the same frame do nothing.
void Painter2D::uploadGlyphs() {
    for (GlyphAtlas* atlas : atlasesUsed_) {
        const GLuint before = atlas->texture();
        atlas->upload();
        for (Batch& b : batches_) {
            if (b.texture == before)
                b.texture = atlas->texture();
        }
    }
    atlasesUsed_.clear();
}

int Painter2D::flush() {
    // Layouts of labels that were not drawn this frame go.
    std::erase_if(layouts_, [](const auto& e) { return !e.second.used; });
    uploadGlyphs();
    if (batches_.empty())
        return 0;
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // The index pattern is the same for any quads, so the buffer is refilled only when it is too
    // short. It at least doubles: from 100, a frame of 130 quads makes it 200 and one of 500 makes
    // it 500.
    if (quads > indexCapacity_) {
        indexCapacity_ = std::max(quads, indexCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(indexCapacity_ * 6);
        for (std::uint32_t q = 0; q < indexCapacity_; ++q)
            indices.insert(indices.end(),
                           {4 * q, 4 * q + 2, 4 * q + 1, 4 * q, 4 * q + 3, 4 * q + 2});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    const Mat4 projection =
        Mat4::ortho(static_cast<float>(size_.width), static_cast<float>(size_.height));
    // Uniforms belong to a program, so each of the three is made current once to get the
    // projection.
    glUseProgram(shader_.plain.get());
    glUniformMatrix4fv(shader_.plainProjection, 1, GL_FALSE, projection.m.data());
    glUseProgram(shader_.coverage.get());
    glUniformMatrix4fv(shader_.coverageProjection, 1, GL_FALSE, projection.m.data());
    glUniform1i(shader_.coverageTexture, 0);
    glUseProgram(shader_.program.get());
    glUniformMatrix4fv(shader_.projection, 1, GL_FALSE, projection.m.data());
    glUniform1i(shader_.texture, 0);
    // Tracks the program in use, starting with the one set last above, so that the loop switches
    // only on a change.
    GLuint program = shader_.program.get();
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& b : batches_) {
        const GLuint wanted = b.sampling == Sampling::Coverage  ? shader_.coverage.get()
                              : b.texture == resources_.white() ? shader_.plain.get()
                                                                : shader_.program.get();
        if (wanted != program) {
            glUseProgram(wanted);
            program = wanted;
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The offset is in bytes: first index 18 lies at byte 72.
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.first) *
                                                     sizeof(std::uint32_t)));
    }
    // Blending and depth writes are put back, but the depth test and face culling stay off for
    // whoever draws next.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(batches_.size());
}

}  // namespace lapline
