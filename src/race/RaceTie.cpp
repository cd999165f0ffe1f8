#include "race/RaceTie.h"

#include "engine/prefs/Prefs.h"
#include "race/AICarController.h"
#include "race/Communicator.h"
#include "race/RecoveryRule.h"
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
    const auto* follower = car.getComponent<AICarController>();
    if (auto placement = follower ? recoveryPlacement(*follower) : std::nullopt) {
        car.resetTo(placement->position, placement->facing);
    } else {
        car.resetTo(car.transform().position(), car.transform().forward());
    }
}

void installRaceTie() {
    CarController::startUpHook = &tieCarToRace;
    CarController::recoveryHook = &recoverCar;
}

}  // namespace lapline
