#include "race/LevelRecord.h"

#include <cmath>
#include <string>

#include "engine/prefs/Prefs.h"

namespace lapline {

namespace {

std::string timeKey(int level) {
    return "BestTime" + std::to_string(level);
}

std::string placeKey(int level) {
    return "BestPlace" + std::to_string(level);
}

}  // namespace

LevelRecord LevelRecord::of(int level) {
    LevelRecord record;
    // 0 is what a read of an absent key gives; no finish takes no time or place 0.
    if (const float t = prefs::getFloat(timeKey(level), 0); std::isfinite(t) && t > 0)
        record.time = t;
    if (const int p = prefs::getInt(placeKey(level), 0); p > 0)
        record.place = p;
    return record;
}

void LevelRecord::finished(int level, float seconds, int place) {
    const LevelRecord best = of(level);
    if (std::isfinite(seconds) && seconds > 0 && (!best.time || seconds < *best.time))
        prefs::setFloat(timeKey(level), seconds);
    if (place > 0 && (!best.place || place < *best.place))
        prefs::setInt(placeKey(level), place);
}

}  // namespace lapline
