#include "race/PositionManager.h"

#include <algorithm>

#include "race/AICarController.h"

namespace lapline {

const std::array<const char*, 11> PositionManager::kOrdinals = {
    "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th"};

std::int32_t PositionManager::progressOf(const Ref<SceneObject>& car) {
    if (!car)
        return 0;
    auto known = std::find_if(followers_.begin(), followers_.end(),
                              [&](const auto& f) { return f.first == car.get(); });
    // Components only join the end of an object's list, so the first one found stays first.
    if (known == followers_.end() || !known->second || &known->second->sceneObject() != car.get()) {
        AICarController* follower = car->getComponent<AICarController>();
        if (known == followers_.end())
            known = followers_.insert(followers_.end(), {car.get(), Ref<AICarController>()});
        known->second = follower;
    }
    const AICarController* follower = known->second.get();
    return follower ? follower->progress() : 0;
}

void PositionManager::onFirstFrame() {
    stats = Communicator::GetInstance();
}

void PositionManager::onPhysicsStep() {
    // Physics steps run before the first-frame hooks of a fresh scene.
    if (!stats)
        return;
    standingsStep();
}

void PositionManager::standingsStep() {
    stats->currentPositionRunTime = GetPlayerPositionNow();
    const auto count = static_cast<std::int32_t>(cars.size());
    // With fewer than two cars there is no pair to compare.
    if (count < 2)
        return;
    if (i < 0 || i > count - 2)
        i = 0;
    const std::int32_t pA = progressOf(cars[static_cast<size_t>(i)]);
    const std::int32_t pB = progressOf(cars[static_cast<size_t>(i) + 1]);
    if (pA < pB) {
        temp = cars[static_cast<size_t>(i)];
        cars[static_cast<size_t>(i)] = cars[static_cast<size_t>(i) + 1];
        cars[static_cast<size_t>(i) + 1] = temp;
        if (i > 0)
            i -= 1;
    } else if (i < count - 2) {
        i += 1;
    } else {
        i = 0;
    }
}

std::string PositionManager::GetPlayerPositionNow() const {
    for (size_t j = 0; j < cars.size() && j < kOrdinals.size(); ++j) {
        if (cars[j] && cars[j]->compareTag("Player"))
            return kOrdinals[j];
    }
    return "";
}

std::string PositionManager::GetPlayerPosition() {
    if (!stats)
        stats = Communicator::GetInstance();
    for (size_t j = 0; j < stats->finishList.size() && j < kOrdinals.size(); ++j) {
        if (stats->finishList[j] == "Player") {
            stats->currentPositionInList = static_cast<std::int32_t>(j) + 1;
            return kOrdinals[j];
        }
    }
    return "";
}

}  // namespace lapline
