#include "race/RaceTie.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "race/CarRecovery.h"
#include "race/Communicator.h"
#include "race/Vehicle.h"

namespace lapline {

void tieCarToRace(CarController& car) {
    const auto stats = Communicator::GetInstance();
    if (car.compareTag("Player"))
        car.canControl = true;
    stats->controlSettings = prefs::getInt("ControlSettings", 0);
    car.applyControlSettings(stats->controlSettings);
}

void recoverCar(CarController& car, StuckReason) {
    if (auto* recovery = car.getComponent<CarRecovery>())
        recovery->putBack();
    else
        car.resetTo(car.transform().position(), car.transform().forward());
}

void installRaceTie() {
    CarController::startUpHook = &tieCarToRace;
    CarController::recoveryHook = &recoverCar;
}

}  // namespace lapline
