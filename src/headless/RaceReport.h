#pragma once

#include <cstdint>
#include <string>

#include "headless/HeadlessRace.h"

namespace lapline {

// What a race report names besides the race's own outcome.
struct RaceReportHeader {
    int level = 0;
    std::string levelName;
    std::uint64_t seed = 0;
    int carSlot = 0;
    std::string carId;
};

// The whole race as one JSON document (the README lists its fields). Times are seconds,
// rounded to the millisecond; the same race gives the same text.
std::string raceReportJson(const RaceReportHeader& header, const RaceOutcome& outcome);

}  // namespace lapline
