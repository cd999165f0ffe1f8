#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "frontend/MainMenuScript.h"

namespace lapline {

// What the menu's captions say: the shown car's name, the shown level picture's name and the
// chosen steering mode, with the button that lets tilt read the motion sensor where the
// browser asks first. Polled every frame like the garage buttons.
class MenuCaptions : public Component {
public:
    Ref<MainMenuScript> menu;
    Ref<TextLabel> carName, levelName, controlMode;
    Ref<SceneObject> motionPermission;
    std::vector<std::string> carNames;    // by garage slot
    std::vector<std::string> levelNames;  // by level picture

    static std::string controlModeText(int mode);

protected:
    void onFrame() override;
};

}  // namespace lapline
