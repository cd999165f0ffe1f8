#pragma once

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "gamedata/LevelData.h"
#include "race/Communicator.h"

namespace lapline::test {

// A test that starts with no saved settings and no race communicator, and leaves none.
class FreshGame : public ::testing::Test {
protected:
    void SetUp() override {
        prefs::deleteAll();
        Communicator::DestroyInstance();
    }
    void TearDown() override { Communicator::DestroyInstance(); }
};

// Every shipped level, all of them read.
inline LevelSet shippedLevels() {
    LevelSet levels = loadShippedLevels();
    EXPECT_EQ(static_cast<int>(levels.size()), shippedLevelCount());
    return levels;
}

}  // namespace lapline::test
