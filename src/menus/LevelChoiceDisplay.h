#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "frontend/MainMenuScript.h"
#include "race/LevelRecord.h"

namespace lapline {

// What the level choice tells the player, brought up to date every frame: the shown level's
// best finish so far, why the right arrow stops (the shown level is not won yet), and on each
// locked level button what opens it.
class LevelChoiceDisplay : public Component {
public:
    // A level button and the caption that says what opens it, shown while it is locked.
    struct Lock {
        Ref<Button> button;
        Ref<SceneObject> caption;
    };

    Ref<MainMenuScript> menu;
    Ref<TextLabel> best;
    Ref<TextLabel> arrowNote;
    std::vector<int> levelNumbers;  // by level picture
    std::vector<Lock> locks;

    // "Best 1:23.45, 1st place", or that the level was not finished yet.
    static std::string bestText(const LevelRecord& record);
    // "Win level 1 to see level 2"
    static std::string arrowNoteText(int shown, int next);
    // "Finish level 1 to open" under the button of level 2.
    static std::string lockText(int level);

protected:
    void onFrame() override;
};

}  // namespace lapline
