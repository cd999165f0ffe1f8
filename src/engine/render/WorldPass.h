#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Mat4.h"
#include "engine/render/Shaders.h"
#include "engine/render/StaticBatches.h"

namespace lapline {

class Camera;
class GpuResources;
class MeshRenderer;
class World;

// What one frame of the 3D pass is made of, gathered from the scene.
struct SceneSnapshot {
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        Bounds bounds;
    };
    const Camera* camera = nullptr;
    Vec3 eye;
    Quat eyeRotation;
    Vec3 toSun{-0.35f, 0.8f, -0.48f};  // unit vector toward the sun
    Color sunColor{0.85f, 0.82f, 0.75f, 1};
    Color skyLight{0.52f, 0.58f, 0.68f, 1};
    Color groundLight{0.34f, 0.32f, 0.28f, 1};
    std::vector<Item> moving;  // drawn instanced, culled one by one
    std::vector<StaticBatches::Item> still;
};

// A part of the full picture: the whole of it, or one tile of a large capture.
struct ViewRegion {
    PixelSize full;
    int x = 0, y = 0;  // the tile's bottom-left pixel in the full picture
    PixelSize tile;
};

struct PassStats {
    int drawCalls = 0;
    int triangles = 0;
    int itemsDrawn = 0;
    int itemsCulled = 0;
};

// The 3D pass: gathers the scene's renderers, culls them by their bounds against the
// camera, and draws static geometry merged, everything else instanced by mesh and material,
// then the sky, then what is transparent.
class WorldPass {
public:
    explicit WorldPass(GpuResources& resources);

    // Runs the components' before-draw hooks once per frame, then gathers the scene.
    void prepare(World& world, SceneSnapshot& out);
    // Draws the snapshot into the bound framebuffer's region (viewport set by the caller).
    PassStats draw(const SceneSnapshot& scene, const ViewRegion& region);
    const StaticBatches& staticBatches() const { return static_; }
    // A fingerprint of everything the snapshot shows (prepared by this pass): the same for
    // two snapshots that draw the same picture at the same size.
    std::uint64_t fingerprint(const SceneSnapshot& scene) const;

private:
    struct Instance {
        float model[16];
        float tint[4];
        float uvOffset[2];
    };
    struct Group {
        const MeshRenderer* renderer;  // the first of the run; its mesh and material
        GLuint texture;
        size_t first, count;
    };

    void drawSky(const SceneSnapshot& scene, const Mat4& viewProjection, PassStats& stats);
    void drawBatches(const std::vector<const StaticBatches::Batch*>& batches, bool transparent,
                     PassStats& stats);
    void drawGroups(const std::vector<Group>& groups, bool transparent, PassStats& stats);

    GpuResources& resources_;
    void use(bool textured, Material::Shading shading);

    shaders::World plain_;
    shaders::World textured_;
    const shaders::World* current_ = nullptr;
    shaders::Sky sky_;
    gl::VertexArray domeArray_, sunArray_;
    gl::Buffer dome_, sun_;
    GLsizei domeVertices_ = 0;
    gl::Buffer instances_;
    StaticBatches static_;
    std::vector<Instance> instanceData_;
    std::int64_t preparedFrame_ = -1;
};

}  // namespace lapline
