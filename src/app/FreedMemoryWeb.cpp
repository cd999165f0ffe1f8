#include "app/FreedMemory.h"

namespace lapline::app {

void returnFreedMemory() {}

}  // namespace lapline::app
