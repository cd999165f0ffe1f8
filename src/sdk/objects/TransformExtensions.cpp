#include "sdk/objects/TransformExtensions.h"

namespace TransformExtensions {

using lapline::Transform;
using lapline::Vec3;

void SetPositionX(Transform& t, float newX) {
    t.setPosition(SetPositionX(t.position(), newX));
}

void SetPositionY(Transform& t, float newY) {
    t.setPosition(SetPositionY(t.position(), newY));
}

void SetPositionZ(Transform& t, float newZ) {
    t.setPosition(SetPositionZ(t.position(), newZ));
}

void SetPositionLocalX(Transform& t, float newX) {
    t.setLocalPosition(SetPositionX(t.localPosition(), newX));
}

void SetPositionLocalY(Transform& t, float newY) {
    t.setLocalPosition(SetPositionY(t.localPosition(), newY));
}

void SetPositionLocalZ(Transform& t, float newZ) {
    t.setLocalPosition(SetPositionZ(t.localPosition(), newZ));
}

Vec3 SetPositionX(Vec3 v, float newX) {
    v.x = newX;
    return v;
}

Vec3 SetPositionY(Vec3 v, float newY) {
    v.y = newY;
    return v;
}

Vec3 SetPositionZ(Vec3 v, float newZ) {
    v.z = newZ;
    return v;
}

float GetPositionX(const Transform& t) {
    return t.position().x;
}

float GetPositionY(const Transform& t) {
    return t.position().y;
}

float GetPositionZ(const Transform& t) {
    return t.position().z;
}

}  // namespace TransformExtensions
