#include "race/SpeedMeterFeed.h"

#include "race/Vehicle.h"

namespace lapline {

void SpeedMeterFeed::onFrame() {
    const auto* car = getComponent<CarController>();
    if (meter && car)
        meter->speed = car->speedKmh() / kKmhPerUnit;
}

}  // namespace lapline
