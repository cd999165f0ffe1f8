#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace lapline {

namespace {
// One count for all transforms, so a transform's version never repeats an earlier reading,
// even after it moves under a parent that has changed less often.
uint64_t g_placementChanges = 0;
}  // namespace

void Transform::changed() {
    version_ = ++g_placementChanges;
}

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
}

Vec3 Transform::cachedPosition() const {
    const uint64_t now = version();
    if (worldPositionAt_ != now) {
        worldPosition_ = parent_->transformPoint(localPosition_);
        worldPositionAt_ = now;
    }
    return worldPosition_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Transform::cachedRotation() const {
    const uint64_t now = version();
    if (worldRotationAt_ != now) {
        worldRotation_ = parent_->rotation() * localRotation_;
        worldRotationAt_ = now;
    }
    return worldRotation_;
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? scaled(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    // As setPosition then setRotation, with one change where those make two.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    changed();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 inParent = localRotation_ * scaled(local, localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::rotate(Vec3 localEulerDegrees) {
    setLocalRotation(localRotation_ * Quat::euler(localEulerDegrees));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = Quat::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    if (dir.lengthSquared() < 1e-12f)
        return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_)
        return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this)
            return;  // would make a cycle
    }
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    SceneObject& object = sceneObject();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        world().detachRoot(object);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (object.persistent_)
            object.persistent_ = false;
    } else {
        world().addRoot(object);
    }
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    changed();
    object.refreshActiveInHierarchy();
}

size_t Transform::siblingIndex() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) -
                               siblings.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + static_cast<long>(std::min(index, siblings.size())), this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->sceneObject().name() == part) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace lapline
