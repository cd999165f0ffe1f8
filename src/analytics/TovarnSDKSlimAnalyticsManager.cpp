#include "analytics/TovarnSDKSlimAnalyticsManager.h"

#include "engine/prefs/Prefs.h"

namespace TovarnSDKSlim {

AnalyticsManager* AnalyticsManager::Instance() {
    // A manager that has started is registered, and that took consent (the start scene keeps
    // its manager below the consent-gated object).
    if (IsInstanceNull() && lapline::prefs::getInt("ConsentPopUp", 0) <= 0)
        return nullptr;
    return Singleton<AnalyticsManager>::Instance();
}

}  // namespace TovarnSDKSlim
