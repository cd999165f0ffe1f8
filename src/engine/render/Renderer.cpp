#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace lapline {

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    const Vec3 lo = localBounds_.min, hi = localBounds_.max;
    Bounds world{t.transformPoint(lo), t.transformPoint(lo)};
    for (int corner = 1; corner < 8; ++corner) {
        const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        world.encapsulate(t.transformPoint(p));
    }
    return world;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_)
        setLocalBounds(mesh_->bounds());
}

}  // namespace lapline
