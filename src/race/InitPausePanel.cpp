/*
 * Looks up the scene's GameManager by object name on the first frame and attaches its restart,
 * resume and menu operations to the buttons. Without a manager none is bound, and an unset button
 * is skipped.
 */
#include "race/InitPausePanel.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace lapline {

void InitPausePanel::onFirstFrame() {
    SceneObject* holder = world().find("GameManager");
    _gamemanager = holder ? holder->getComponent<GameManager>() : nullptr;
    InitButtonFunctions();
}

void InitPausePanel::InitButtonFunctions() {
    if (!_gamemanager) {
        log::warning("InitPausePanel: no GameManager in the scene; the pause buttons do nothing");
        return;
    }
    const Ref<GameManager> gm = _gamemanager;
    auto bind = [&gm](const Ref<Button>& button, void (GameManager::*operation)()) {
        if (!button)
            return;
        // The listener outlives this call, so it copies gm and the operation; a reference to the
        // local gm would dangle by the first click.
        button->onClick.addListener([gm, operation] {
            if (gm)
                std::invoke(operation, *gm);
        });
    };
    bind(restat, &GameManager::Restart);
    bind(resume, &GameManager::Resume);
    bind(mainmenus, &GameManager::MainMenu);
}

}  // namespace lapline
