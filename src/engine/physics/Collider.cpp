/*
 * Holds the settings of colliders and turns them into Bullet shapes. A collider joins its world's
 * Physics when enabled and leaves it when disabled or destroyed. The setters store the new value
 * first and then call shapeChanged(), which removes and re-adds a collider that has joined.
 * buildShape() receives the object's scale and returns either one shape, with its triangle data if
 * it has any, or a list of pieces for a mesh that spans several grid cells.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/MeshPieces.h"
#include "engine/physics/PhysicsImpl.h"

namespace lapline {

namespace {

// Bullet keeps a margin around convex shapes; thin ones need a smaller one.
void fitMargin(btConvexInternalShape& shape, float smallestHalfSize) {
    // A half size of 0.05 gives a margin of 0.01; from 0.2 upwards the margin stays at 0.04.
    shape.setMargin(std::clamp(smallestHalfSize * 0.2f, 0.001f, 0.04f));
}

}  // namespace

// Copies the settings but not physics_ or entry_, so the copy starts outside any world and joins
// when it is enabled itself.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      restitution_(other.restitution_) {}

Collider::~Collider() = default;

void Collider::onEnable() {
    if (Physics* physics = Physics::of(world())) {
        physics->add(*this);
    } else {
        log::warning("Collider on " + name() + " ignored: the world has no physics system");
    }
}

void Collider::onDisable() {
    if (physics_)
        physics_->remove(*this);
}

void Collider::onDestroyed() {
    if (physics_)
        physics_->remove(*this);
}

void Collider::shapeChanged() {
    // The pointer is kept in a local so that the second call does not depend on what remove() does
    // to physics_.
    if (Physics* physics = physics_) {
        physics->remove(*this);
        physics->add(*this);
    }
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
}
void Collider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}
void Collider::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    shapeChanged();
}
void Collider::setRestitution(float restitution) {
    restitution_ = std::clamp(restitution, 0.0f, 1.0f);
    shapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
    // Negative sizes are made positive here, so the half extents built from them cannot be
    // negative for an absolute scale.
    size_ = absScale(size);
    shapeChanged();
}

ColliderShape BoxCollider::buildShape(Vec3 scale) const {
    const Vec3 half = scaled(size_, scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(bullet::toBt(half));
    // The box keeps its outer size when its margin changes.
    fitMargin(*box, std::min({half.x, half.y, half.z}));
    return {std::move(box), nullptr, {}};
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

// A Bullet sphere has one radius, so uneven scale uses the largest axis: radius 0.5 at scale (1,
// 3, 2) gives 1.5. The lower limit keeps a zero radius from making an empty shape.
ColliderShape SphereCollider::buildShape(Vec3 scale) const {
    const float r = radius_ * std::max({scale.x, scale.y, scale.z});
    return {std::make_unique<btSphereShape>(std::max(r, 0.001f)), nullptr, {}};
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
    height_ = std::max(0.0f, height);
    shapeChanged();
}

ColliderShape CapsuleCollider::buildShape(Vec3 scale) const {
    const float r = std::max(radius_ * std::max(scale.x, scale.z), 0.001f);
    // Bullet's capsule height runs between the centres of the caps, so both radii come off: height
    // 2 with radius 0.5 leaves 1. A height below the two radii leaves 0, which is a sphere.
    const float h = std::max(height_ * scale.y - 2 * r, 0.0f);
    return {std::make_unique<btCapsuleShape>(r, h), nullptr, {}};
}

// The scale is ignored because an endless plane looks the same at any size.
ColliderShape PlaneCollider::buildShape(Vec3) const {
    return {std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0), nullptr, {}};
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    // A new Mesh replaces the old one instead of changing it, so copies of the component that
    // share the old mesh keep it.
    mesh_ = std::make_shared<const Mesh>(Mesh{std::move(vertices), std::move(indices)});
    shapeChanged();
}

ColliderShape MeshCollider::buildShape(Vec3 scale) const {
    if (!mesh_)
        return {};
    const auto& v = mesh_->vertices;
    const auto& idx = mesh_->indices;
    std::vector<std::array<btVector3, 3>> triangles;
    std::vector<Vec3> centres;
    size_t bad = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) {
            ++bad;
            continue;
        }
        // Scaling comes before grouping, so the grid cells are measured at the size the mesh has
        // in the scene.
        const Vec3 a = scaled(v[idx[i]], scale), b = scaled(v[idx[i + 1]], scale),
                   c = scaled(v[idx[i + 2]], scale);
        triangles.push_back({bullet::toBt(a), bullet::toBt(b), bullet::toBt(c)});
        centres.push_back((a + b + c) / 3.0f);
    }
    if (bad > 0) {
        log::error("MeshCollider on " + name() + ": left out " + std::to_string(bad) +
                   " triangles with indices past the " + std::to_string(v.size()) + " vertices");
    }
    if (idx.size() % 3 != 0) {
        log::error("MeshCollider on " + name() + ": the last " + std::to_string(idx.size() % 3) +
                   " indices make no triangle");
    }
    if (triangles.empty())
        return {};
    auto build = [&](const std::vector<size_t>& which) {
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        for (size_t k : which)
            mesh->addTriangle(triangles[k][0], triangles[k][1], triangles[k][2], false);
        // The Bullet shape refers to the triangle mesh without owning it, so both are handed on
        // together in one ColliderShape.
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        return ColliderShape{std::move(shape), std::move(mesh), {}};
    };
    std::vector<std::vector<size_t>> groups = groupByCell(centres);
    if (groups.size() == 1)
        return build(groups.front());
    // With several groups the outer shape stays unset and each piece carries its own shape and
    // triangles.
    ColliderShape pieces;
    for (const auto& group : groups)
        pieces.pieces.push_back(build(group));
    return pieces;
}

}  // namespace lapline
