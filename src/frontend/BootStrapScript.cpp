#include "frontend/BootStrapScript.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "frontend/StoredSettings.h"

namespace lapline {

void BootStrapScript::onFirstFrame() {
    stats = Communicator::GetInstance();
    stored::write(stored::lastloadedLevel, 0);
    prefs::save();
    prefs::setInt(stored::last, world().activeSceneIndex());
    prefs::save();
}

}  // namespace lapline
