#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace TovarnSDKSlim::ExtensionMethods {

// Absent or destroyed.
inline bool IsNull(const lapline::Object* obj) {
    return obj == nullptr || !obj->alive();
}
template <class T>
bool IsNull(const lapline::Ref<T>& obj) {
    return !obj;
}

// True only for 1.
inline bool ToBoolean(int i_Int) {
    return i_Int == 1;
}
inline int ToInt(bool i_Bool) {
    return i_Bool ? 1 : 0;
}

// Both ends inclusive.
inline bool IsBetween(float val, float low, float high) {
    return low <= val && val <= high;
}
inline bool IsBetween(int val, int low, int high) {
    return low <= val && val <= high;
}
inline bool IsBetween(int val, float low, float high) {
    return IsBetween(static_cast<float>(val), low, high);
}

// org with each given component replaced.
inline lapline::Vec3 Change(lapline::Vec3 org, std::optional<float> x = std::nullopt,
                            std::optional<float> y = std::nullopt,
                            std::optional<float> z = std::nullopt) {
    return {x.value_or(org.x), y.value_or(org.y), z.value_or(org.z)};
}

// Euler angles in degrees, in the engine's convention.
inline lapline::Quat ToQuaternion(lapline::Vec3 i_Vector3) {
    return lapline::Quat::euler(i_Vector3);
}
inline lapline::Vec3 Clone(lapline::Vec3 i_Vector3) {
    return i_Vector3;
}

// Nearest integer, ties to the even one, whatever the floating-point rounding mode; -0.4
// gives -0.
float RoundHalfToEven(float value);
// Each component to two decimals: x 100, ties to even, / 100, all in single precision.
lapline::Vec3 Round(lapline::Vec3 i_Vector3);

// Decimal text of a random 32-bit number times a hash of the local time. Any thread.
std::string GetUniqueHash();

}  // namespace TovarnSDKSlim::ExtensionMethods
