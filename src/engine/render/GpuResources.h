#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GlObjects.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace lapline {

// One vertex as the GPU holds it.
struct GpuVertex {
    float position[3];
    std::uint8_t color[4];
    float uv[2];
};

// A mesh uploaded once: its vertices and triangles in GPU buffers, bound in a vertex array
// whose instance slots (model matrix, tint, texture offset) are ready for instanced draws.
struct GpuMesh {
    gl::VertexArray vertexArray;
    gl::Buffer vertices;
    gl::Buffer indices;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
};

// Fills a vertex array for GpuVertex data in `vertices`, instance slots turned off.
void describeVertices(GLuint vertexArray, GLuint vertices, GLuint indices);
std::vector<GpuVertex> gpuVertices(const Mesh& mesh);
std::uint8_t toByte(float channel);

// The GPU copies of meshes and textures, made on first use and freed once their owners are
// gone (looked at every few seconds of frames).
class GpuResources {
public:
    GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const GpuMesh& mesh(const std::shared_ptr<Mesh>& mesh);
    GLuint texture(const std::shared_ptr<const Texture>& texture);
    // 1x1 white, for whatever has no texture.
    GLuint white() const { return white_.get(); }
    void collectGarbage();
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> owner;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> owner;
        gl::TextureName name;
    };
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    gl::TextureName white_;
};

}  // namespace lapline
