#include "race/SpeedMeterFeed.h"

namespace lapline {

void SpeedMeterFeed::onFrame() {
    // Components only join the end of an object's list, so the first one found stays first.
    if (!car_ || &car_->sceneObject() != &sceneObject())
        car_ = getComponent<CarController>();
    const CarController* car = car_.get();
    if (meter && car)
        meter->speed = car->speedKmh() / kKmhPerUnit;
}

}  // namespace lapline
