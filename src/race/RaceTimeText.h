#pragma once

#include <string>

namespace lapline {

// A race time as a player reads it: minutes, seconds and hundredths, "1:23.45" (rounded to
// the nearest hundredth). A time that is negative or not a number reads "-:--.--".
std::string raceTimeText(float seconds);

}  // namespace lapline
