/*
 * Holds one shared race record and fills its finish list in order of arrival. Destroying it drops
 * only the static reference, so the next GetInstance builds a fresh record while old holders keep
 * theirs.
 */
#include "race/Communicator.h"

#include "engine/core/Log.h"

namespace lapline {

std::shared_ptr<Communicator> Communicator::instance;

std::shared_ptr<Communicator> Communicator::GetInstance() {
    if (!instance)
        instance = std::make_shared<Communicator>();
    return instance;
}

void Communicator::DestroyInstance() {
    instance.reset();
}

void Communicator::addToFinishList(const std::string& tag) {
    if (currentPositionInList < 0 || currentPositionInList >= kFinishSlots) {
        if (!fullLogged_)
            log::info("Finish list full; later finishes are not entered");
        fullLogged_ = true;
        return;
    }
    // The counter doubles as the next free index: after two entries it is 2.
    finishList[static_cast<size_t>(currentPositionInList)] = tag;
    currentPositionInList += 1;
}

}  // namespace lapline
