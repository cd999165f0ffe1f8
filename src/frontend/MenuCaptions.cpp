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
    const std::int32_t mode = stored::read(stored::ControlSettings);
    if (controlMode)
        controlMode->setText(controlModeText(mode));
    for (size_t k = 0; k < controlModeFaces.size(); ++k) {
        if (controlModeFaces[k])
            controlModeFaces[k]->color =
                static_cast<std::int32_t>(k) == mode ? chosenFace : otherFace;
    }
    if (motionPermission)
        motionPermission->setActive(mode == 1 && motion_sensor::needsPermission());
}

}  // namespace lapline
