#pragma once

namespace lapline {

class Camera;
class World;

inline constexpr char kMainCameraTag[] = "MainCamera";

// The first enabled camera, in the loaded scenes' order, on an active object tagged
// "MainCamera"; nullptr when there is none.
Camera* mainCamera(const World& world);

}  // namespace lapline
