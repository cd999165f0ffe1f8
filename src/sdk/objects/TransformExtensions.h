#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

// Reading and setting single position components: each transform form reads the current
// position, replaces one component and writes it back; each vector form returns a changed copy.
namespace TransformExtensions {

void SetPositionX(lapline::Transform& t, float newX);
void SetPositionY(lapline::Transform& t, float newY);
void SetPositionZ(lapline::Transform& t, float newZ);

void SetPositionLocalX(lapline::Transform& t, float newX);
void SetPositionLocalY(lapline::Transform& t, float newY);
void SetPositionLocalZ(lapline::Transform& t, float newZ);

lapline::Vec3 SetPositionX(lapline::Vec3 v, float newX);
lapline::Vec3 SetPositionY(lapline::Vec3 v, float newY);
lapline::Vec3 SetPositionZ(lapline::Vec3 v, float newZ);

float GetPositionX(const lapline::Transform& t);
float GetPositionY(const lapline::Transform& t);
float GetPositionZ(const lapline::Transform& t);

}  // namespace TransformExtensions
