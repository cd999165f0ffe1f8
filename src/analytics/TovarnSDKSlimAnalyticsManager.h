#pragma once

#include "analytics/AnalyticsManagerBase.h"

namespace TovarnSDKSlim {

// The analytics manager itself: the singleton that every caller reaches through
// AnalyticsManager::Instance().
class AnalyticsManager : public AnalyticsManagerBase {
public:
    static constexpr ExecutionOrderAttribute executionOrder{eExecutionOrderBase::AnalyticsManager};

protected:
    void onFirstFrame() override { AnalyticsManagerBase::onFirstFrame(); }
};

}  // namespace TovarnSDKSlim
