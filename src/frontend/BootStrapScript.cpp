#include "frontend/BootStrapScript.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "frontend/Coins.h"
#include "frontend/StoredSettings.h"

namespace lapline {

void BootStrapScript::onCreate() {
    // A rewarded video's coins that an earlier run earned but never paid (killed while the
    // video was up) are paid at the launch, a race entered directly included.
    coins::payPendingRewards();
}

void BootStrapScript::onFirstFrame() {
    stats = Communicator::GetInstance();
    stored::write(stored::lastloadedLevel, 0);
    prefs::save();
    prefs::setInt(stored::last, world().activeSceneIndex());
    prefs::save();
}

}  // namespace lapline
