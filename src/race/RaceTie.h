#pragma once

namespace lapline {

class CarController;

// The car controller's start-up tie to the race state: the record is taken, the player's
// car may drive at once, and the stored control mode becomes the record's and the car's.
void tieCarToRace(CarController& car);

// Makes every car controller call tieCarToRace when it starts.
void installRaceTie();

}  // namespace lapline
