#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GlObjects.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace lapline {

// One corner of a triangle as the GPU holds it, with the triangle's facing: meshes are drawn
// flat-shaded, every triangle lit as the one face it is.
struct GpuVertex {
    float position[3];
    std::int8_t normal[4];
    std::uint8_t color[4];
    float uv[2];
};

// Triangles in GPU buffers: corners that are alike (a flat face's) stored once and shared by
// index, bound in a vertex array whose instance slots (model matrix, tint, texture offset)
// are ready for instanced draws.
struct GpuGeometry {
    gl::VertexArray vertexArray;
    gl::Buffer vertices, indices;
    GLsizei indexCount = 0;

    // Replaces the contents with these triangles, three corners each.
    void upload(const std::vector<GpuVertex>& corners);
};

// A mesh uploaded once.
struct GpuMesh {
    GpuGeometry geometry;
    std::uint64_t revision = 0;
};
// The mesh's triangles corner by corner with their facing (cross of the first two edges);
// triangles that name missing vertices are left out.
std::vector<GpuVertex> gpuVertices(const Mesh& mesh);
void setNormal(GpuVertex& v, Vec3 n);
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
