#include "frontend/RateUsOnReturn.h"

#include "frontend/StoredSettings.h"

namespace lapline {

bool RateUsOnReturn::askedThisRun = false;

void RateUsOnReturn::onCreate() {
    const bool fromALevel = stored::read(stored::lastloadedLevel) >= kFirstLevelScene;
    const bool raceFinished = stored::read(stored::LevelComplete) >= kFirstLevelScene;
    if (askedThisRun || !fromALevel || !raceFinished || !popup)
        return;
    askedThisRun = popup->ShowIfDue();
}

}  // namespace lapline
