#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace lapline::services {

// The platform's rate-us prompt. It shares three settings keys with the game: it is due
// while "RatePopUp" is 10 or absent, "rate" stores "RatePopUp" 1 and opens "RateURL",
// "never" stores "NUMOFLEVELPLAYED" -1 (it is never due again), "later" only closes it.
// When it is shown is the game's choice.
class RateUsPopup : public Component {
public:
    static constexpr char kRatePopUp[] = "RatePopUp";
    static constexpr char kRateURL[] = "RateURL";
    static constexpr char kNUMOFLEVELPLAYED[] = "NUMOFLEVELPLAYED";

    Ref<SceneObject> window;  // what the player sees; inactive until shown
    // Raised with "Rate", "Never" or "Later" when the player answers.
    Event<std::string> onAnswered;

    static bool isDue();
    // Shows the window when the prompt is due; true when it did.
    bool ShowIfDue();
    bool showing() const;

    void Rate();
    void Never();
    void Later();

private:
    void close(const std::string& answer);
};

}  // namespace lapline::services
