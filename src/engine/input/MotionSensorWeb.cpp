#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/input/MotionSensor.h"

namespace lapline::motion_sensor {

namespace {

std::optional<Vec3> g_latest;

// The browser reports along the device's own axes (portrait); the game reads them along the
// screen's, which the phone's rotation turns.
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
    if (!(event->supportedFields &
          EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
        return EM_FALSE;
    EmscriptenOrientationChangeEvent orientation{};
    int angle = 0;
    if (emscripten_get_orientation_status(&orientation) == EMSCRIPTEN_RESULT_SUCCESS)
        angle = orientation.orientationAngle;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double x = event->accelerationIncludingGravityX;
    const double y = event->accelerationIncludingGravityY;
    g_latest = Vec3{static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c),
                    static_cast<float>(event->accelerationIncludingGravityZ)};
    return EM_FALSE;
}

// The page keeps the answer (src/app/web/page.js).
EM_JS(int, permissionWanted, (), {
    return typeof DeviceMotionEvent != "undefined" &&
           typeof DeviceMotionEvent.requestPermission == "function" &&
           Module.motionPermission != "granted";
});

EM_JS(void, requestPermission, (), {
    if (Module.askMotionPermission)
        Module.askMotionPermission();
});

}  // namespace

bool needsPermission() {
    return permissionWanted() != 0;
}

void askPermission() {
    requestPermission();
}

std::optional<Vec3> reading() {
    static const bool listening = emscripten_set_devicemotion_callback(
                                      nullptr, EM_FALSE, onMotion) == EMSCRIPTEN_RESULT_SUCCESS;
    (void)listening;
    return g_latest;
}

}  // namespace lapline::motion_sensor
