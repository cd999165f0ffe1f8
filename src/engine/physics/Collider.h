#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace lapline {

class Physics;
struct ColliderEntry;
struct ColliderShape;

// A shape that scene object collides with. With no rigid body on its object or above it, it
// is static geometry (the track: ground, fences); with one, it becomes part of the nearest
// body's shape. A trigger pushes nothing and only reports overlaps.
//
// Colliders join the physics world when enabled and leave it when disabled. The object's
// scale is taken when the collider joins; a setter below rebuilds the shape.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    // Bullet multiplies the two sides' values.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);

    // True while the collider takes part in the simulation.
    bool inWorld() const { return entry_ != nullptr; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroyed() override;

    // The shape in the object's local space, sized by the object's scale (absolute values).
    virtual ColliderShape buildShape(Vec3 scale) const = 0;
    // Planes and triangle meshes can only be static.
    virtual bool staticOnly() const { return false; }
    // Called by setters: a collider in the world is rebuilt.
    void shapeChanged();

private:
    friend class Physics;
    bool isTrigger_ = false;
    Vec3 center_;
    float friction_ = 0.6f;
    float restitution_ = 0.0f;
    Physics* physics_ = nullptr;
    ColliderEntry* entry_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

protected:
    ColliderShape buildShape(Vec3 scale) const override;

private:
    Vec3 size_ = Vec3::one();
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    ColliderShape buildShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

// Upright along the object's local Y; height includes both caps.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    void setRadius(float radius);
    void setHeight(float height);

protected:
    ColliderShape buildShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// An endless static plane through the shape's centre, facing the object's up.
class PlaneCollider final : public Collider {
protected:
    ColliderShape buildShape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }
};

// Static triangle mesh in the object's local space: every three indices make a triangle.
// Copies of the component share the mesh.
class MeshCollider final : public Collider {
public:
    struct Mesh {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
    };
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const Mesh* mesh() const { return mesh_.get(); }

protected:
    ColliderShape buildShape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace lapline
