#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace lapline {

// The race-state record of the process: created on first use, thrown away at every level
// exit so each race starts from the same defaults.
class Communicator {
public:
    static constexpr int kFinishSlots = 12;

    static std::shared_ptr<Communicator> instance;

    std::int32_t totalLaps = 1;
    std::int32_t controlSettings = 0;
    std::int32_t selectedVehicleId = 0;
    std::int32_t gameState = 0;
    float startTime = 0;
    float timeTaken = 0;
    std::array<std::string, kFinishSlots> finishList;
    std::int32_t currentPositionInList = 0;
    std::int32_t currentLap = 1;
    std::string currentPositionRunTime;
    std::int32_t totalNumberOfCars = 0;
    std::int32_t lastLoadedLevel = 0;

    // Holders keep the record alive while they run, even past a DestroyInstance.
    static std::shared_ptr<Communicator> GetInstance();
    static void DestroyInstance();

    // The next free slot of finishList takes the tag. With every slot taken the write is
    // dropped (and logged) so the list never grows past its last slot.
    void addToFinishList(const std::string& tag);

private:
    bool fullLogged_ = false;
};

}  // namespace lapline
