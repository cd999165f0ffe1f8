#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace lapline {

// The end menu's labels and buttons, for GameManager to pick up.
class RaceEndMenu : public Component {
public:
    Ref<TextLabel> cashText;
    Ref<TextLabel> position;
    Ref<TextLabel> timeTaken;
    Ref<Button> mainmenu;
    Ref<Button> restart;
};

}  // namespace lapline
