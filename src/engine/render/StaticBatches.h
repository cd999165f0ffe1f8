#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Mat4.h"
#include "engine/render/Material.h"

namespace lapline {

class MeshRenderer;

// Static geometry merged: every static renderer's triangles in world space, grouped by how
// they are drawn and by a coarse grid of the ground, so a whole track is a handful of draws
// that can still be culled piece by piece. Rebuilt only when a static renderer changes.
class StaticBatches {
public:
    static constexpr float kCellSize = 200;  // metres

    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
    };
    struct Batch {
        GpuGeometry geometry;
        Bounds bounds;
        std::shared_ptr<const Texture> texture;
        Material::Shading shading = Material::Shading::Lit;
        bool transparent = false;
        Vec2 uvOffset;
    };

    // Rebuilds the batches if the items differ from last time; true if it rebuilt them.
    bool update(const std::vector<Item>& items);
    const std::vector<Batch>& batches() const { return batches_; }
    std::uint64_t rebuilds() const { return rebuilds_; }
    // A fingerprint of the items the batches were last updated with.
    std::uint64_t signature() const { return signature_; }

private:
    static std::uint64_t signatureOf(const std::vector<Item>& items);
    void rebuild(const std::vector<Item>& items);

    std::uint64_t signature_ = 0;
    bool built_ = false;
    std::uint64_t rebuilds_ = 0;
    std::vector<Batch> batches_;
};

}  // namespace lapline
