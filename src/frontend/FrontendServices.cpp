#include "frontend/FrontendServices.h"

namespace lapline {

std::function<MenuAds*()> FrontendServices::adsInstance;

}  // namespace lapline
