#pragma once

namespace lapline {

class CarController;
enum class StuckReason;

// The car controller's start-up tie to the race state: the record is taken, the player's
// car may drive at once, and the stored control mode becomes the record's and the car's.
void tieCarToRace(CarController& car);

// A car that cannot go on by itself is put back by the recovery rule (RecoveryRule.h).
void recoverCar(CarController& car, StuckReason reason);

// Makes every car controller call the two above.
void installRaceTie();

}  // namespace lapline
