#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/SpeedMeter.h"
#include "race/Vehicle.h"

namespace lapline {

// On a car: shows its speed on the race screen's speedometer. The needle turns 90 degrees
// per unit of SpeedMeter::speed, so 100 km/h a unit sweeps half a turn at 200 km/h.
class SpeedMeterFeed : public Component {
public:
    static constexpr float kKmhPerUnit = 100;
    Ref<SpeedMeter> meter;

protected:
    void onFrame() override;

private:
    Ref<CarController> car_;  // this object's, looked up again only once it is gone
};

}  // namespace lapline
