#include "race/RaceServices.h"

namespace lapline {

std::function<void()> RaceServices::showInterstitial;
RaceServices::LogEventFn RaceServices::logEvent;

}  // namespace lapline
