#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Shaders.h"

namespace lapline {

std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void describeVertices(GLuint vertexArray, GLuint vertices, GLuint indices) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(shaders::kColor);
    glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    for (GLuint slot = shaders::kModel; slot <= shaders::kUvOffset; ++slot)
        glVertexAttribDivisor(slot, 1);
    glBindVertexArray(0);
}

std::vector<GpuVertex> gpuVertices(const Mesh& mesh) {
    std::vector<GpuVertex> out(mesh.vertices.size());
    const bool colored = mesh.colors.size() == mesh.vertices.size();
    const bool mapped = mesh.uv.size() == mesh.vertices.size();
    for (size_t i = 0; i < out.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        const Color c = colored ? mesh.colors[i] : Color::white();
        const Vec2 uv = mapped ? mesh.uv[i] : Vec2{};
        out[i] = {
            {p.x, p.y, p.z}, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}, {uv.x, uv.y}};
    }
    return out;
}

GpuResources::GpuResources() : white_(gl::makeTexture()) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

const GpuMesh& GpuResources::mesh(const std::shared_ptr<Mesh>& mesh) {
    MeshEntry& entry = meshes_[mesh.get()];
    // An entry left by a mesh that died at the same address is rebuilt like a changed one.
    const bool stale = entry.owner.lock() != mesh;
    if (!stale && entry.gpu.vertexArray && entry.gpu.revision == mesh->revision)
        return entry.gpu;
    entry.owner = mesh;
    GpuMesh& gpu = entry.gpu;
    if (!gpu.vertexArray) {
        gpu.vertexArray = gl::makeVertexArray();
        gpu.vertices = gl::makeBuffer();
        gpu.indices = gl::makeBuffer();
        describeVertices(gpu.vertexArray.get(), gpu.vertices.get(), gpu.indices.get());
    }
    const std::vector<GpuVertex> vertices = gpuVertices(*mesh);
    // Indices past the vertices would read outside the buffer: such triangles are dropped.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->triangles.size());
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        const auto a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
        if (a < vertices.size() && b < vertices.size() && c < vertices.size())
            indices.insert(indices.end(), {a, b, c});
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.revision = mesh->revision;
    return gpu;
}

GLuint GpuResources::texture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return white_.get();
    TextureEntry& entry = textures_[texture.get()];
    if (entry.name && entry.owner.lock() == texture)
        return entry.name.get();
    entry.owner = texture;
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

void GpuResources::collectGarbage() {
    std::erase_if(meshes_, [](const auto& e) { return e.second.owner.expired(); });
    std::erase_if(textures_, [](const auto& e) { return e.second.owner.expired(); });
}

}  // namespace lapline
