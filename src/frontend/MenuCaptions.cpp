#include "frontend/MenuCaptions.h"

#include "engine/input/MotionSensor.h"
#include "frontend/StoredSettings.h"

namespace lapline {

namespace {
void show(const Ref<TextLabel>& label, const std::vector<std::string>& names, int index) {
    if (label && index >= 0 && static_cast<size_t>(index) < names.size())
        label->setText(names[static_cast<size_t>(index)]);
}
}  // namespace

std::string MenuCaptions::controlModeText(int mode) {
    switch (mode) {
        case 0:
            return "Steering: on-screen buttons";
        case 1:
            return "Steering: tilt";
        case 2:
            return "Steering: steering wheel";
        default:
            return "Steering: the car's own";
    }
}

void MenuCaptions::onFrame() {
    if (!menu)
        return;
    show(carName, carNames, menu->selectedCar);
    show(levelName, levelNames, menu->selectedLevel);
    const int mode = stored::read(stored::ControlSettings);
    if (controlMode)
        controlMode->setText(controlModeText(mode));
    if (motionPermission)
        motionPermission->setActive(mode == 1 && motion_sensor::needsPermission());
}

}  // namespace lapline
