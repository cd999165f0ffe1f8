#pragma once

#include "engine/core/Component.h"

namespace lapline {

// A marker with no behaviour; scenes may tag an object with it.
class AdunionEntry : public Component {};

}  // namespace lapline
