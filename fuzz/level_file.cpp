// A level file: any bytes give a level or a LevelError.
#include "FuzzSupport.h"
#include "gamedata/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    lapline::fuzz::quietLog();
    try {
        lapline::parseLevel(std::string(lapline::fuzz::text(data, size)), "fuzz/level.json");
    } catch (const lapline::LevelError&) {
    }
    return 0;
}
