#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "race/GameManager.h"

namespace lapline {

// Binds the pause panel's buttons to the GameManager of the scene.
class InitPausePanel : public Component {
public:
    Ref<Button> restat;
    Ref<Button> resume;
    Ref<Button> mainmenus;
    Ref<GameManager> _gamemanager;

    void InitButtonFunctions();

protected:
    void onFirstFrame() override;
};

}  // namespace lapline
