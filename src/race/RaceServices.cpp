#include "race/RaceServices.h"

namespace lapline {

std::function<void()> RaceServices::showInterstitial;

}  // namespace lapline
