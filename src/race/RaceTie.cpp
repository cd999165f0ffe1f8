#include "race/RaceTie.h"

#include "engine/prefs/Prefs.h"
#include "race/Communicator.h"
#include "race/Vehicle.h"

namespace lapline {

void tieCarToRace(CarController& car) {
    const auto stats = Communicator::GetInstance();
    if (car.compareTag("Player"))
        car.canControl = true;
    stats->controlSettings = prefs::getInt("ControlSettings", 0);
    // Other values leave the controller's own mode.
    if (stats->controlSettings >= 0 && stats->controlSettings <= 2)
        car.steeringMode = stats->controlSettings;
}

void installRaceTie() {
    CarController::startUpHook = &tieCarToRace;
}

}  // namespace lapline
