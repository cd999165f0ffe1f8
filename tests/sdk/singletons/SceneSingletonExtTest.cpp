/*
 * Checks how a SceneSingletonExt type finds its instance. A read returns the registered component,
 * or else one found in the scene, or else one made on a temporary object with a warning; after
 * quitting it returns null and makes nothing. Each test builds its LogCapture before its World, so
 * the capture also outlives the world.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/singletons/SceneSingletonExt.h"

namespace scene_singleton_test {

using lapline::LogCapture;
using lapline::LogLevel;
using lapline::World;

class Breeder : public TovarnSDKSlim::SceneSingletonExt<Breeder> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

class Closing : public TovarnSDKSlim::SceneSingletonExt<Closing> {};

TEST(SceneSingletonExtTest, MissingInstanceIsMadeOnATemporaryObject) {
    LogCapture log;
    World world;
    Breeder* made = Breeder::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "Temp Instance of scene_singleton_test.Breeder");
    EXPECT_EQ(made->inits, 2);  // its own creation hook and the read
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "No instance of scene_singleton_test.Breeder, a temporary one is "
                             "created."));
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "Awaking: Temp Instance of scene_singleton_test.Breeder"));
    EXPECT_EQ(Breeder::instance(), made);
    // A repeated read returns the registered instance without running Init again.
    EXPECT_EQ(made->inits, 2);
}

TEST(SceneSingletonExtTest, SecondComponentOnlyLogsAndFoundOneIsInitialised) {
    LogCapture log;
    World world;
    Breeder& first = world.createObject("first").addComponent<Breeder>();
    Breeder& second = world.createObject("second").addComponent<Breeder>();
    EXPECT_EQ(first.inits, 1);
    // The second component is not registered, so its Init does not run, yet it stays alive as a
    // spare.
    EXPECT_EQ(second.inits, 0);
    EXPECT_TRUE(second.alive());
    EXPECT_TRUE(log.contains("Awaking: second"));
    EXPECT_EQ(Breeder::instance(), &first);

    // Once the registered one is gone, a read finds the other and initialises it.
    world.destroyImmediate(first.sceneObject());
    EXPECT_EQ(Breeder::instance(), &second);
    EXPECT_EQ(second.inits, 1);
}

TEST(SceneSingletonExtTest, QuittingClearsTheInstanceAndReadsReturnNothing) {
    LogCapture log;
    World world;
    ASSERT_NE(world.createObject("closing").addComponent<Closing>().alive(), false);
    world.quit();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Quitting: closing"));
    // Cleared so that the last check covers only what the read logs.
    log.clear();
    // Counted after quitting, so an equal count later shows that the read made no temporary
    // object.
    const size_t objects = world.allObjects().size();
    EXPECT_EQ(Closing::instance(), nullptr);
    EXPECT_EQ(world.allObjects().size(), objects);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace scene_singleton_test
