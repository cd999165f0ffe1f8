#include "looks/TyreMarks.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "race/SkidSound.h"

namespace lapline {

namespace {
constexpr float kLift = 0.02f;   // above the road, so the marks are not lost in it
constexpr float kWidth = 0.24f;  // of a tyre's mark, metres
}  // namespace

void TyreMarks::onFrame() {
    trails_.resize(cars.size());
    for (size_t c = 0; c < cars.size(); ++c) {
        const CarController* car = cars[c].get();
        if (!car || !car->sceneObject().activeInHierarchy())
            continue;
        const float skid = skidLevel(*car);
        for (int side = 0; side < 2; ++side) {
            const CarController::WheelPose wheel = car->wheel(2 + side);  // the rear ones
            Trail& trail = trails_[c];
            if (skid < kFromSkid || !wheel.onGround) {
                trail.laying[side] = false;
                continue;
            }
            const Vec3 at = wheel.position - car->transform().up() * car->settings.wheelRadius +
                            Vec3::up() * kLift;
            if (!trail.laying[side]) {
                trail.laying[side] = true;
                trail.last[side] = at;
                continue;
            }
            if (distance(at, trail.last[side]) < kStep)
                continue;
            const Mark mark{trail.last[side], at, kWidth, std::min(0.35f + 0.4f * skid, 0.7f)};
            if (marks_.size() < kMostMarks)
                marks_.push_back(mark);
            else
                marks_[next_] = mark;
            next_ = (next_ + 1) % kMostMarks;
            trail.last[side] = at;
            changed_ = true;
        }
    }
}

void TyreMarks::beforeDraw() {
    if (!changed_)
        return;
    changed_ = false;
    MeshBuilder b;
    for (const Mark& m : marks_) {
        const Vec3 along = m.to - m.from;
        const Vec3 side = Vec3{along.z, 0, -along.x}.normalized() * (m.width / 2);
        b.face({m.from - side, m.from + side, m.to + side, m.to - side}, Vec3::up(),
               {0.05f, 0.05f, 0.06f, m.darkness});
    }
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer) {
        renderer = &sceneObject().addComponent<MeshRenderer>();
        Material look("TyreMarks");
        look.setTransparent(true);
        look.setShading(Material::Shading::Unlit);
        renderer->setMaterial(look);
    }
    if (!mesh_)
        mesh_ = std::make_shared<Mesh>();
    const std::uint64_t revision = mesh_->revision;
    // Rebuilt every frame of a skid: taken as built, neither trimmed nor copied to a new mesh.
    *mesh_ = std::move(b.mesh());
    mesh_->revision = revision + 1;
    renderer->setMesh(mesh_);
}

}  // namespace lapline
