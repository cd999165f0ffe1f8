#include "frontend/RateUsOnReturn.h"

#include "frontend/StoredSettings.h"

namespace lapline {

bool RateUsOnReturn::askedThisRun = false;

void RateUsOnReturn::onCreate() {
    const bool fromALevel = stored::read(stored::lastloadedLevel) >= kFirstLevelScene;
    const bool raceWon = stored::read(stored::CompletedLevels) >= kOneLevelWon;
    if (askedThisRun || !fromALevel || !raceWon || !popup)
        return;
    askedThisRun = popup->ShowIfDue();
}

}  // namespace lapline
