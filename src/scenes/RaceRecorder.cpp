#include "scenes/RaceRecorder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "race/AICarController.h"
#include "race/CarRecovery.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "race/PositionManager.h"
#include "scenes/CarIdentity.h"

namespace lapline {

namespace {

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

std::vector<std::string> finishOrder(const Communicator& stats) {
    std::vector<std::string> order;
    for (const auto& tag : stats.finishList) {
        if (!tag.empty() && std::find(order.begin(), order.end(), tag) == order.end())
            order.push_back(tag);
    }
    return order;
}

RaceRecorder::RaceRecorder(World& world) : world_(world) {}

bool RaceRecorder::attach() {
    if (standings_)
        return true;
    SceneObject* holder = world_.find("GameManager");
    standings_ = holder ? holder->getComponent<PositionManager>() : nullptr;
    if (!standings_)
        return false;
    if (SceneObject* label = world_.find("PositionText"))
        positionLabel_ = label->getComponent<TextLabel>();
    // Before the race starts the standings are still the grid.
    for (size_t k = 0; k < standings_->cars.size(); ++k) {
        SceneObject* object = standings_->cars[k].get();
        if (!object)
            continue;
        Car car;
        car.object = object;
        car.result.tag = object->tag();
        car.result.name = object->name();
        if (const auto* identity = object->getComponent<CarIdentity>())
            car.result.carId = identity->carId;
        car.result.gridSlot = static_cast<int>(k);
        cars_.push_back(std::move(car));
    }
    return true;
}

void RaceRecorder::frame() {
    if (!attach())
        return;
    const auto stats = Communicator::GetInstance();
    const auto* gm = standings_->getComponent<GameManager>();
    if (!gm || !gm->isEngineOn)
        return;
    const float raceTime = world_.time().timeSinceLevelLoad - stats->startTime;
    const std::vector<std::string> finished = finishOrder(*stats);
    for (Car& car : cars_) {
        if (!car.object)
            continue;
        CarResult& r = car.result;
        if (const auto* follower = car.object->getComponent<AICarController>()) {
            for (; car.lap < follower->lap; ++car.lap) {
                r.lapTimes.push_back(raceTime - car.lapStart);
                car.lapStart = raceTime;
            }
        }
        if (!r.finishTime && contains(finished, r.tag)) {
            r.finishTime = r.tag == "Player" ? stats->timeTaken : raceTime;
            r.lapTimes.push_back(*r.finishTime - car.lapStart);
        }
        if (const auto* recovery = car.object->getComponent<CarRecovery>())
            r.putBacks = recovery->putBacks;
    }
    if (!gm->positionWritten && positionLabel_) {
        const std::string& text = positionLabel_->text();
        if (text.empty() || text.front() == '/')
            ++framesWithoutPosition_;
    }
    countPositionChanges(finished);
}

void RaceRecorder::countPositionChanges(const std::vector<std::string>& finished) {
    std::vector<const SceneObject*> order;
    for (const auto& car : standings_->cars) {
        if (car && !car->compareTag("Player") && !contains(finished, car->tag()))
            order.push_back(car.get());
    }
    // Pairs of cars in both lists whose order differs: one per swap.
    auto rank = [](const std::vector<const SceneObject*>& list, const SceneObject* car) {
        return std::find(list.begin(), list.end(), car) - list.begin();
    };
    for (size_t a = 0; a < order.size(); ++a) {
        for (size_t b = a + 1; b < order.size(); ++b) {
            const auto ra = rank(order_, order[a]), rb = rank(order_, order[b]);
            const auto gone = static_cast<std::ptrdiff_t>(order_.size());
            if (ra < gone && rb < gone && ra > rb)
                ++positionChanges_;
        }
    }
    order_ = std::move(order);
}

std::vector<CarResult> RaceRecorder::results() const {
    std::vector<CarResult> all;
    const auto stats = Communicator::GetInstance();
    const std::vector<std::string> finished = finishOrder(*stats);
    for (const Car& car : cars_) {
        CarResult r = car.result;
        const auto at = std::find(finished.begin(), finished.end(), r.tag);
        r.place = at == finished.end() ? 0 : static_cast<int>(at - finished.begin()) + 1;
        all.push_back(std::move(r));
    }
    return all;
}

}  // namespace lapline
