#include "frontend/LevelSelection.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "frontend/StoredSettings.h"

namespace lapline {

void LevelSelection::onFirstFrame() {
    if (stored::read(stored::LevelComplete) < levelNumber && !_Lock)
        return;
    if (levelText) {
        levelText->setText(std::to_string(levelNumber));
        levelText->sceneObject().setActive(true);
    }
    if (lockImage)
        lockImage->setEnabled(false);
    if (auto* button = getComponent<Button>())
        button->interactable = true;
}

void LevelSelection::LevelChange() {
    world().loadScene(world().activeSceneIndex() + levelNumber);
}

}  // namespace lapline
