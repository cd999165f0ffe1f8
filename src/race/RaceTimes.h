#pragma once

#include <string>

namespace lapline {

// A race time the way players read it: "m:ss.hh" (minutes, seconds, hundredths, truncated),
// "1:07.42"; "-:--.--" for a time that is not known (negative or not finite).
std::string raceTimeText(float seconds);

// A gap between two cars: "+1.24" (seconds, hundredths), or "+1:07.42" from a minute on.
std::string gapText(float seconds);

}  // namespace lapline
