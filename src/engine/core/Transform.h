#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace lapline {

// Placement of a scene object and its place in the hierarchy. Every scene object has
// exactly one, as its first component.
//
// Space: Y is up, +Z is forward, +X is right; a positive yaw turns +Z toward +X. Angles are
// degrees at this interface. Euler angles (x, y, z) are applied z first, then x, then y.
// Distances are in scene units (metres).
class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const { return parent_ ? cachedPosition() : localPosition_; }
    void setPosition(Vec3 p);
    Quat rotation() const { return parent_ ? cachedRotation() : localRotation_; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    void rotate(Vec3 localEulerDegrees);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) {
        lookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world placement unless keepWorld is false.
    void setParent(Transform* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform& child(size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    bool isChildOf(const Transform& ancestor) const;
    // Direct child by name, or a descendant by a slash-separated path ("Body/Wheel").
    Transform* find(std::string_view nameOrPath) const;

    // Bumped by every change of this transform or one of its parents' placement; the
    // physics layer uses it to see what game code moved.
    uint64_t version() const { return parent_ ? std::max(version_, parent_->version()) : version_; }

private:
    friend class World;
    friend class SceneObject;
    void changed();
    // A child's world placement, worked out again only when its version has moved on.
    Vec3 cachedPosition() const;
    Quat cachedRotation() const;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;

    static constexpr uint64_t kNeverWorkedOut = std::numeric_limits<uint64_t>::max();
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable uint64_t worldPositionAt_ = kNeverWorkedOut;  // version() it was worked out at
    mutable uint64_t worldRotationAt_ = kNeverWorkedOut;
};

}  // namespace lapline
