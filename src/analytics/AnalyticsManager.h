#pragma once

#include <string>

#include "engine/core/Component.h"
#include "services/analytics/GameAnalyticsClient.h"

namespace lapline {

// The game's own GameAnalytics hook: it initialises the client before the first frame and
// offers a progression event. Independent of the SDK's analytics manager and its flags.
class AnalyticsManager : public Component {
public:
    // A progression event with the application's version and `parameterValue` as its two
    // levels and score 0, once GameAnalytics initialisation has been asked for; else nothing.
    static void GA_Event(services::GAProgressionStatus progressionState,
                         const std::string& parameterValue);

protected:
    void onFirstFrame() override;

private:
    services::GAProgressionStatus GAEventType = services::GAProgressionStatus::Undefined;
};

}  // namespace lapline
