#include "headless/RaceRecorder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "gamedata/CarIdentity.h"
#include "race/AICarController.h"
#include "race/CarRecovery.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "race/PositionManager.h"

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
    gm_ = holder->getComponent<GameManager>();
    if (SceneObject* label = world_.find("PositionText"))
        positionLabel_ = label->getComponent<TextLabel>();
    // Before the race starts the standings are still the grid.
    for (size_t k = 0; k < standings_->cars.size(); ++k) {
        SceneObject* object = standings_->cars[k].get();
        if (!object)
            continue;
        Car car;
        car.object = object;
        car.follower = object->getComponent<AICarController>();
        car.recovery = object->getComponent<CarRecovery>();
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
    if (!attach() || !gm_ || !gm_->isEngineOn)
        return;
    const auto stats = Communicator::GetInstance();
    const float raceTime = world_.time().timeSinceLevelLoad - stats->startTime;
    for (Car& car : cars_) {
        if (car.follower) {
            for (; car.lap < car.follower->lap; ++car.lap) {
                car.result.lapTimes.push_back(raceTime - car.lapStart);
                car.lapStart = raceTime;
            }
        }
        if (car.recovery)
            car.result.putBacks = car.recovery->putBacks;
    }
    const bool finishes = noteFinishes(raceTime);
    if (!gm_->positionWritten && positionLabel_) {
        const std::string& text = positionLabel_->text();
        if (text.empty() || text.front() == '/')
            ++framesWithoutPosition_;
    }
    // The order among the opponents changes only with the standings or a finish.
    bool moved = finishes || standingsSeen_.size() != standings_->cars.size();
    for (size_t k = 0; !moved && k < standingsSeen_.size(); ++k)
        moved = standingsSeen_[k] != standings_->cars[k].get();
    if (moved)
        countPositionChanges();
}

bool RaceRecorder::noteFinishes(float raceTime) {
    const auto stats = Communicator::GetInstance();
    const size_t entries = static_cast<size_t>(std::count_if(
        stats->finishList.begin(), stats->finishList.end(), [](auto& t) { return !t.empty(); }));
    if (entries == finishEntries_)
        return false;
    finishEntries_ = entries;
    const std::vector<std::string> finished = finishOrder(*stats);
    for (Car& car : cars_) {
        CarResult& r = car.result;
        if (!car.finished && contains(finished, r.tag)) {
            car.finished = true;
            r.finishTime = r.tag == "Player" ? stats->timeTaken : raceTime;
            r.lapTimes.push_back(*r.finishTime - car.lapStart);
        }
    }
    return true;
}

void RaceRecorder::countPositionChanges() {
    standingsSeen_.clear();
    std::vector<const SceneObject*> order;
    for (const auto& car : standings_->cars) {
        standingsSeen_.push_back(car.get());
        const auto known = std::find_if(cars_.begin(), cars_.end(),
                                        [&](const Car& c) { return c.object.get() == car.get(); });
        if (known != cars_.end() && known->result.tag != "Player" && !known->finished)
            order.push_back(car.get());
    }
    // Pairs of cars in both lists whose order differs: one per swap.
    auto rank = [](const std::vector<const SceneObject*>& list, const SceneObject* car) {
        return std::find(list.begin(), list.end(), car) - list.begin();
    };
    const auto gone = static_cast<std::ptrdiff_t>(order_.size());
    for (size_t a = 0; a < order.size(); ++a) {
        for (size_t b = a + 1; b < order.size(); ++b) {
            const auto ra = rank(order_, order[a]), rb = rank(order_, order[b]);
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
