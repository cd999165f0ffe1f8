#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/rateus/RateUsPopup.h"

namespace lapline {

// When the rate-us prompt may appear: on a return to the main menu from a level, once the
// player has won a race, at most once a run. Never right after launch, so the first launch
// goes from consent straight to the garage, and never before a good moment.
//
// It decides on creation, before the menu's own creation hook moves the rate cycle on:
// the scene creates it first.
class RateUsOnReturn : public Component {
public:
    static constexpr int kFirstLevelScene = 2;
    // "CompletedLevels" once level 1 is won.
    static constexpr int kOneLevelWon = 3;

    Ref<services::RateUsPopup> popup;

    static bool askedThisRun;

protected:
    void onCreate() override;
};

}  // namespace lapline
