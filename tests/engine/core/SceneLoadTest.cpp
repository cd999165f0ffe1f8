#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace lapline {
namespace {

std::vector<std::string> g_calls;

class Tracker : public Component {
protected:
    void onDisable() override { g_calls.push_back(name() + ".disable"); }
    void onDestroyed() override { g_calls.push_back(name() + ".destroyed"); }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        world.scenes().add(0, "First", [](World& w) {
            w.createObject("level").addComponent<Tracker>();
            SceneObject& keeper = w.createObject("keeper");
            keeper.addComponent<Tracker>();
            keeper.markPersistent();
        });
        world.scenes().add(1, "Second", [](World& w) { w.createObject("next"); });
    }
    World world;
};

TEST_F(SceneLoadTest, LoadReplacesSceneAtEndOfFrameAndKeepsPersistentObjects) {
    world.loadSceneNow(0);
    for (int i = 0; i < 30; ++i)
        world.runFrame(0.1f);
    EXPECT_NEAR(world.time().timeSinceLevelLoad, 3.0f, 1e-4f);

    world.loadScene(1);
    EXPECT_NE(world.find("level"), nullptr);  // still there until the frame ends
    world.runFrame(0.1f);

    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_EQ(world.find("level"), nullptr);
    EXPECT_NE(world.find("keeper"), nullptr);
    EXPECT_NE(world.find("next"), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"level.disable", "level.destroyed"}));
    EXPECT_FLOAT_EQ(world.time().timeSinceLevelLoad, 0.0f);
    world.runFrame(0.1f);
    EXPECT_NEAR(world.time().timeSinceLevelLoad, 0.1f, 1e-5f);
    EXPECT_NEAR(world.time().gameTime, 3.2f, 1e-4f);
}

TEST_F(SceneLoadTest, UnknownBuildIndexKeepsTheCurrentScene) {
    world.loadSceneNow(0);
    world.loadScene(7);
    world.runFrame(0.1f);
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_NE(world.find("level"), nullptr);
}

TEST_F(SceneLoadTest, OnlyRootObjectsCanBePersistent) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child");
    child.transform().setParent(&parent.transform());
    child.markPersistent();
    EXPECT_FALSE(child.persistent());
}

std::vector<std::string> calls;
struct Late : Component {
    void onCreate() override { calls.push_back("late"); }
};
struct Early : Component {
    static constexpr int executionOrder = -200;
    void onCreate() override { calls.push_back("early"); }
};

TEST(SceneHooks, BuilderObjectsGetCreationHooksAfterTheBuilderInExecutionOrder) {
    World world;
    world.scenes().add(0, "s", [](World& w) {
        w.createObject().addComponent<Late>();
        calls.push_back("built one");
        w.createObject().addComponent<Early>();
    });
    world.loadSceneNow(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"built one", "early", "late"}));
}

}  // namespace
}  // namespace lapline
