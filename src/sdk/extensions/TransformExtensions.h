#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// Activation, layers, parenting and the one-component setters of transforms.
namespace TovarnSDKSlim::ExtensionMethods {

// The object (with i_IncludeSelf) and its direct children; grandchildren are not touched.
void SetActiveRecursivelyF(lapline::SceneObject& object, bool i_State, bool i_IncludeSelf = true);
// The object and every descendant, depth first in child order.
void ActivateChildren(lapline::SceneObject& object, bool i_Activate);

// The transform's object and every descendant; a negative number changes nothing.
void SetLayerRecursively(lapline::Transform& i_Transform, int i_LayerNumber);
// By layer name; a name that is not a layer changes nothing.
void SetLayerRecursively(lapline::Transform& i_Transform, std::string_view i_LayerName);

// Re-parents unless already there, keeping the world position, rotation and scale.
void SetParent(lapline::Component& i_Target, lapline::Transform* i_Parent);
// Local position zero, rotation none, scale one.
void Reset(lapline::Transform& i_Transform);

void SetX(lapline::Transform& i_Transform, float i_Value);
void SetY(lapline::Transform& i_Transform, float i_Value);
void SetZ(lapline::Transform& i_Transform, float i_Value);
void SetLocalX(lapline::Transform& i_Transform, float i_Value);
void SetLocalY(lapline::Transform& i_Transform, float i_Value);
void SetLocalZ(lapline::Transform& i_Transform, float i_Value);
void SetLocalScaleX(lapline::Transform& i_Transform, float i_Value);
void SetLocalScaleY(lapline::Transform& i_Transform, float i_Value);
void SetLocalScaleZ(lapline::Transform& i_Transform, float i_Value);
void AddX(lapline::Transform& i_Transform, float i_Value);
void AddY(lapline::Transform& i_Transform, float i_Value);
void AddLocalY(lapline::Transform& i_Transform, float i_Value);

}  // namespace TovarnSDKSlim::ExtensionMethods
