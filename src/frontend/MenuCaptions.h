#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "frontend/MainMenuScript.h"

namespace lapline {

// What the menu's captions say: the shown car's name, the shown level picture's name and the
// chosen steering mode, whose button stands out from the others, with the button that lets
// tilt read the motion sensor where the browser asks first. Polled every frame like the garage
// buttons.
class MenuCaptions : public Component {
public:
    Ref<MainMenuScript> menu;
    Ref<TextLabel> carName, levelName, controlMode;
    Ref<SceneObject> motionPermission;
    std::vector<std::string> carNames;           // by garage slot
    std::vector<std::string> levelNames;         // by level picture
    std::array<Ref<Image>, 3> controlModeFaces;  // of the buttons of modes 0, 1, 2
    Color chosenFace, otherFace;

    static std::string controlModeText(int mode);

protected:
    void onFrame() override;
};

}  // namespace lapline
