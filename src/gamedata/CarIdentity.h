#pragma once

#include <string>

#include "engine/core/Component.h"
#include "gamedata/CarData.h"

namespace lapline {

// Which car model a car object is: its id in content/cars/, its name and how it looks.
class CarIdentity : public Component {
public:
    std::string carId;
    std::string carName;
    CarLook look;
};

}  // namespace lapline
