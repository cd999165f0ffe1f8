/*
 * Turns meshes and textures into GL objects and keeps them for reuse. A mesh is expanded into
 * flat-shaded triangle corners, equal corners are merged again into an index buffer, and the
 * result is cached by the mesh's address. Since addresses can be reused, entries also hold a weak
 * owner that must match before the cached object counts. All of it except the vertex conversion
 * needs a current GL context.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/render/Shaders.h"

namespace lapline {

// Clamps first, so channels outside 0 to 1 cannot wrap around; 0.5 becomes 127.5 and rounds to
// 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

namespace {

// Fills a vertex array for GpuVertex data, instance slots turned off.
void describeVertices(GLuint vertexArray, GLuint vertices, GLuint indices) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    // The index buffer binding is stored in the vertex array, so this must happen while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(shaders::kNormal);
    glVertexAttribPointer(shaders::kNormal, 3, GL_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(shaders::kColor);
    glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
    // arrays are not enabled here.
    for (GLuint slot = shaders::kModel; slot <= shaders::kUvOffset; ++slot)
        glVertexAttribDivisor(slot, 1);
    glBindVertexArray(0);
}

// Hashes raw bytes, in step with CornerEqual below. Corners merge only if they match bit for bit,
// so 0.0 and -0.0 stay apart, which costs a vertex but changes no picture.
struct CornerHash {
    size_t operator()(const GpuVertex& v) const {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(&v), sizeof v));
    }
};
struct CornerEqual {
    bool operator()(const GpuVertex& a, const GpuVertex& b) const {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

}  // namespace

// Can be called again with new corners: the GL names and the vertex layout are made once and only
// the buffer contents are replaced.
void GpuGeometry::upload(const std::vector<GpuVertex>& corners) {
    if (!vertexArray) {
        vertexArray = gl::makeVertexArray();
        vertices = gl::makeBuffer();
        indices = gl::makeBuffer();
        describeVertices(vertexArray.get(), vertices.get(), indices.get());
    }
    std::vector<GpuVertex> unique;
    std::vector<std::uint32_t> order;
    order.reserve(corners.size());
    std::unordered_map<GpuVertex, std::uint32_t, CornerHash, CornerEqual> seen;
    seen.reserve(corners.size());
    for (const GpuVertex& c : corners) {
        // try_emplace yields the existing index for a known corner. A flat square of two triangles
        // has 6 corners but 4 distinct ones, giving the order 0 1 2 0 2 3.
        auto [it, added] = seen.try_emplace(c, static_cast<std::uint32_t>(unique.size()));
        if (added)
            unique.push_back(c);
        order.push_back(it->second);
    }
    // Binding an index buffer changes whichever vertex array is bound, so none may be bound here
    // or another mesh could lose its indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(GpuVertex)),
                 unique.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(order.size() * sizeof(std::uint32_t)), order.data(),
                 GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(order.size());
}

void setNormal(GpuVertex& v, Vec3 n) {
    const Vec3 u = n.normalized();
    auto pack = [](float f) {
        return static_cast<std::int8_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 127.0f));
    };
    v.normal[0] = pack(u.x);
    v.normal[1] = pack(u.y);
    v.normal[2] = pack(u.z);
    // The unused fourth byte gets a fixed value because corners are compared byte by byte.
    v.normal[3] = 0;
}

// All three corners of a triangle take the triangle's own normal, so edges look hard and vertices
// shared by triangles facing different ways become separate corners. Colours or texture
// coordinates whose count differs from the vertices are ignored in favour of white and zero.
std::vector<GpuVertex> gpuVertices(const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    const bool colored = mesh.colors.size() == n;
    const bool mapped = mesh.uv.size() == n;
    std::vector<GpuVertex> out;
    out.reserve(mesh.triangles.size());
    // The bound leaves out an incomplete triangle at the end of the list.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::uint32_t corner[3] = {mesh.triangles[t], mesh.triangles[t + 1],
                                         mesh.triangles[t + 2]};
        // One index out of range drops the whole triangle, which keeps the corner count a multiple
        // of three.
        if (corner[0] >= n || corner[1] >= n || corner[2] >= n)
            continue;
        const Vec3 a = mesh.vertices[corner[0]], b = mesh.vertices[corner[1]],
                   c = mesh.vertices[corner[2]];
        // The winding decides the side: corners (0,0,0), (1,0,0), (0,1,0) give a normal along +Z.
        const Vec3 facing = cross(b - a, c - a);
        for (std::uint32_t i : corner) {
            const Vec3 p = mesh.vertices[i];
            const Color col = colored ? mesh.colors[i] : Color::white();
            const Vec2 uv = mapped ? mesh.uv[i] : Vec2{};
            GpuVertex v{{p.x, p.y, p.z},
                        {},
                        {toByte(col.r), toByte(col.g), toByte(col.b), toByte(col.a)},
                        {uv.x, uv.y}};
            setNormal(v, facing);
            out.push_back(v);
        }
    }
    return out;
}

GpuResources::GpuResources() : white_(gl::makeTexture()) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minifying filter expects mipmaps, and without them this one-pixel texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The mesh must not be null. Whoever edits one in place has to change its revision, as that is
// what triggers a new upload.
const GpuMesh& GpuResources::mesh(const std::shared_ptr<Mesh>& mesh) {
    MeshEntry& entry = meshes_[mesh.get()];
    // An entry left by a mesh that died at the same address is rebuilt like a changed one.
    const bool stale = entry.owner.lock() != mesh;
    if (!stale && entry.gpu.geometry.vertexArray && entry.gpu.revision == mesh->revision)
        return entry.gpu;
    entry.owner = mesh;
    GpuMesh& gpu = entry.gpu;
    gpu.geometry.upload(gpuVertices(*mesh));
    gpu.revision = mesh->revision;
    return gpu;
}

// A missing texture, an empty size or too few pixels gives plain white, which leaves a colour
// multiplied by it unchanged. The size test also keeps glTexImage2D from reading past the pixels.
GLuint GpuResources::texture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return white_.get();
    TextureEntry& entry = textures_[texture.get()];
    // Pixels are not compared: the same Texture object keeps its first upload.
    if (entry.name && entry.owner.lock() == texture)
        return entry.name.get();
    entry.owner = texture;
    // An entry left by a dead texture at this address keeps its GL name and gets new contents.
    if (!entry.name)
        entry.name = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, entry.name.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return entry.name.get();
}

// The weak owners do not keep meshes or textures alive, so entries whose owner has gone are found
// here. Erasing them deletes their GL objects.
void GpuResources::collectGarbage() {
    std::erase_if(meshes_, [](const auto& e) { return e.second.owner.expired(); });
    std::erase_if(textures_, [](const auto& e) { return e.second.owner.expired(); });
}

}  // namespace lapline
