#include "sdk/extensions/TransformExtensions.h"

#include <vector>

#include "engine/core/World.h"

namespace TovarnSDKSlim::ExtensionMethods {

namespace {

std::vector<lapline::Transform*> wholeSubtree(const lapline::Transform& start) {
    return start.sceneObject().getComponentsInChildren<lapline::Transform>(true);
}

}  // namespace

void SetActiveRecursivelyF(lapline::SceneObject& object, bool i_State, bool i_IncludeSelf) {
    if (i_IncludeSelf)
        object.setActive(i_State);
    const auto children = object.transform().children();  // hooks may re-parent
    for (lapline::Transform* child : children)
        child->sceneObject().setActive(i_State);
}

void ActivateChildren(lapline::SceneObject& object, bool i_Activate) {
    for (lapline::Transform* t : wholeSubtree(object.transform())) {
        if (t->alive())
            t->sceneObject().setActive(i_Activate);
    }
}

void SetLayerRecursively(lapline::Transform& i_Transform, int i_LayerNumber) {
    if (i_LayerNumber < 0)
        return;
    for (lapline::Transform* t : wholeSubtree(i_Transform))
        t->sceneObject().setLayer(i_LayerNumber);
}

void SetLayerRecursively(lapline::Transform& i_Transform, std::string_view i_LayerName) {
    SetLayerRecursively(i_Transform, i_Transform.world().layerIndex(i_LayerName));
}

void SetParent(lapline::Component& i_Target, lapline::Transform* i_Parent) {
    lapline::Transform& target = i_Target.transform();
    if (target.parent() != i_Parent)
        target.setParent(i_Parent, true);
}

void Reset(lapline::Transform& i_Transform) {
    i_Transform.setLocalPosition(lapline::Vec3::zero());
    i_Transform.setLocalRotation(lapline::Quat::identity());
    i_Transform.setLocalScale(lapline::Vec3::one());
}

namespace {

using Getter = lapline::Vec3 (lapline::Transform::*)() const;
using Setter = void (lapline::Transform::*)(lapline::Vec3);
using Axis = float lapline::Vec3::*;

// Reads the vector of one space, replaces or offsets one component, writes it back.
void change(lapline::Transform& t, Getter get, Setter set, Axis axis, float value, bool add) {
    lapline::Vec3 v = (t.*get)();
    v.*axis = add ? v.*axis + value : value;
    (t.*set)(v);
}

constexpr Getter kWorld = &lapline::Transform::position;
constexpr Setter kSetWorld = &lapline::Transform::setPosition;
constexpr Getter kLocal = &lapline::Transform::localPosition;
constexpr Setter kSetLocal = &lapline::Transform::setLocalPosition;
constexpr Getter kScale = &lapline::Transform::localScale;
constexpr Setter kSetScale = &lapline::Transform::setLocalScale;

}  // namespace

void SetX(lapline::Transform& t, float v) {
    change(t, kWorld, kSetWorld, &lapline::Vec3::x, v, false);
}
void SetY(lapline::Transform& t, float v) {
    change(t, kWorld, kSetWorld, &lapline::Vec3::y, v, false);
}
void SetZ(lapline::Transform& t, float v) {
    change(t, kWorld, kSetWorld, &lapline::Vec3::z, v, false);
}
void SetLocalX(lapline::Transform& t, float v) {
    change(t, kLocal, kSetLocal, &lapline::Vec3::x, v, false);
}
void SetLocalY(lapline::Transform& t, float v) {
    change(t, kLocal, kSetLocal, &lapline::Vec3::y, v, false);
}
void SetLocalZ(lapline::Transform& t, float v) {
    change(t, kLocal, kSetLocal, &lapline::Vec3::z, v, false);
}
void SetLocalScaleX(lapline::Transform& t, float v) {
    change(t, kScale, kSetScale, &lapline::Vec3::x, v, false);
}
void SetLocalScaleY(lapline::Transform& t, float v) {
    change(t, kScale, kSetScale, &lapline::Vec3::y, v, false);
}
void SetLocalScaleZ(lapline::Transform& t, float v) {
    change(t, kScale, kSetScale, &lapline::Vec3::z, v, false);
}
void AddX(lapline::Transform& t, float v) {
    change(t, kWorld, kSetWorld, &lapline::Vec3::x, v, true);
}
void AddY(lapline::Transform& t, float v) {
    change(t, kWorld, kSetWorld, &lapline::Vec3::y, v, true);
}
void AddLocalY(lapline::Transform& t, float v) {
    change(t, kLocal, kSetLocal, &lapline::Vec3::y, v, true);
}

}  // namespace TovarnSDKSlim::ExtensionMethods
