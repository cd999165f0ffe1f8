#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace lapline {
namespace {

class Counter : public Component {
public:
    int physicsSteps = 0;
    int frames = 0;
    int delayed = 0;
    std::vector<float> wokeAt;

    Task waitTwice() {
        co_await waitSeconds(1.0f);
        wokeAt.push_back(world().time().gameTime);
        co_await waitFrame();
        wokeAt.push_back(world().time().gameTime);
    }

protected:
    void onPhysicsStep() override { ++physicsSteps; }
    void onFrame() override { ++frames; }
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(TimeScale, ZeroStopsGameTimeWaitsDelayedCallsAndPhysicsButNotFrames) {
    World world;
    auto& c = world.createObject().addComponent<Counter>();
    c.invokeLater("tick", 0.5f, [&c] { ++c.delayed; });
    c.startTask(c.waitTwice());
    world.setTimeScale(0);
    for (int i = 0; i < 120; ++i)
        world.runFrame(kFrame);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.physicsSteps, 0);
    EXPECT_EQ(c.delayed, 0);
    EXPECT_TRUE(c.wokeAt.empty());
    EXPECT_FLOAT_EQ(world.time().gameTime, 0.0f);
    EXPECT_TRUE(c.isInvoking("tick"));

    world.setTimeScale(1);
    for (int i = 0; i < 60; ++i)
        world.runFrame(kFrame);
    EXPECT_EQ(c.physicsSteps, 50);  // 1 s of 0.02 s steps
    EXPECT_EQ(c.delayed, 1);
    ASSERT_EQ(c.wokeAt.size(), 1u);
    EXPECT_NEAR(c.wokeAt[0], 1.0f, kFrame);
    world.runFrame(kFrame);
    EXPECT_EQ(c.wokeAt.size(), 2u);
}

TEST(DelayedCalls, CancelByNameAndRepeat) {
    World world;
    auto& c = world.createObject().addComponent<Counter>();
    c.invokeLater("a", 0.1f, [&c] { c.delayed += 100; });
    c.invokeRepeating("b", 0.1f, 0.1f, [&c] { c.delayed += 1; });
    c.cancelInvoke("a");
    EXPECT_FALSE(c.isInvoking("a"));
    EXPECT_TRUE(c.isInvoking("b"));
    for (int i = 0; i < 30; ++i)
        world.runFrame(kFrame);  // 0.5 s
    EXPECT_EQ(c.delayed, 5);
}

TEST(Tasks, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    World world;
    SceneObject& a = world.createObject("a");
    auto& ca = a.addComponent<Counter>();
    auto& cb = world.createObject("b").addComponent<Counter>();
    ca.startTask(ca.waitTwice());
    cb.startTask(cb.waitTwice());
    a.setActive(false);
    world.destroy(&cb.sceneObject());
    for (int i = 0; i < 120; ++i)
        world.runFrame(kFrame);
    EXPECT_TRUE(ca.wokeAt.empty());
    a.setActive(true);  // reactivating does not bring the task back
    for (int i = 0; i < 120; ++i)
        world.runFrame(kFrame);
    EXPECT_TRUE(ca.wokeAt.empty());
}

TEST(Tasks, EndOfFrameAndConditionWaits) {
    World world;
    auto& c = world.createObject().addComponent<Counter>();
    std::vector<std::string> order;
    bool flag = false;
    auto task = [&]() -> Task {
        co_await waitEndOfFrame();
        order.push_back("end of frame");
        co_await waitUntil([&] { return flag; });
        order.push_back("condition");
    };
    c.startTask(task());
    world.runFrame(kFrame);
    EXPECT_EQ(order, std::vector<std::string>{"end of frame"});
    world.runFrame(kFrame);
    EXPECT_EQ(order.size(), 1u);
    flag = true;
    world.runFrame(kFrame);
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
}  // namespace lapline

#include <thread>

namespace lapline {
namespace {

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsInTheNextFrameOnTheMainThread) {
    World world;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker(
        [&] { world.postToMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    world.runFrame(kFrame);
    EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
}  // namespace lapline

namespace lapline {
namespace {

TEST(Tasks, ATaskStartedWhileTasksResumeWaitsForTheNextPass) {
    World world;
    auto& x = world.createObject("x").addComponent<Counter>();
    SceneObject& y = world.createObject("y");
    auto& cy = y.addComponent<Counter>();
    std::vector<std::string> log;
    auto started = [&]() -> Task {
        log.push_back("started");
        co_await waitUntil([] { return true; });
        log.push_back("resumed");
    };
    auto starter = [&]() -> Task {
        co_await waitFrame();
        world.destroyImmediate(y);  // releases y's task, which comes later in the list
        x.startTask(started());
    };
    auto sleeper = []() -> Task { co_await waitSeconds(100); };
    x.startTask(starter());
    cy.startTask(sleeper());
    world.runFrame(kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"started"});
    world.runFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "resumed"}));
}

}  // namespace
}  // namespace lapline

namespace lapline {
namespace {

struct CountingSystem : EngineSystem {
    int reads = 0;
    void readInput(World&) override { ++reads; }
};

struct AddsASystemWhileReadingInput : EngineSystem {
    void readInput(World& world) override {
        if (!world.system<CountingSystem>())
            world.addSystem<CountingSystem>();
    }
};

TEST(EngineSystems, OneMayBeAddedWhileTheFrameCallsThem) {
    World world;
    world.addSystem<AddsASystemWhileReadingInput>();
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    ASSERT_NE(world.system<CountingSystem>(), nullptr);
    EXPECT_EQ(world.system<CountingSystem>()->reads, 2);
}

}  // namespace
}  // namespace lapline
