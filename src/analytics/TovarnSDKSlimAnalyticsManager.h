#pragma once

#include "analytics/AnalyticsManagerBase.h"

namespace TovarnSDKSlim {

// The analytics manager itself: the singleton that every caller reaches through
// AnalyticsManager::Instance().
class AnalyticsManager : public AnalyticsManagerBase {
public:
    static constexpr ExecutionOrderAttribute executionOrder{eExecutionOrderBase::AnalyticsManager};

    // The manager, as the singleton finds or makes it; but one is made on demand only once the
    // player's consent is on record (stored "ConsentPopUp" above 0). Without it, a call that
    // would create the manager (a race entered without the start scene's consent gate) gets
    // nothing, and no service is started.
    static AnalyticsManager* Instance();

protected:
    void onFirstFrame() override { AnalyticsManagerBase::onFirstFrame(); }
};

}  // namespace TovarnSDKSlim
