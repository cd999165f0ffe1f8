#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace lapline {
namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string label = "r";
    bool destroyOtherInFrame = false;
    Ref<SceneObject> other;

protected:
    void onCreate() override { g_calls.push_back(label + ".create"); }
    void onEnable() override { g_calls.push_back(label + ".enable"); }
    void onDisable() override { g_calls.push_back(label + ".disable"); }
    void onFirstFrame() override { g_calls.push_back(label + ".first"); }
    void onFrame() override {
        g_calls.push_back(label + ".frame");
        if (destroyOtherInFrame && other)
            world().destroy(other.get());
    }
    void onDestroyed() override { g_calls.push_back(label + ".destroyed"); }
};

class Early : public Recorder {
public:
    static constexpr int executionOrder = -200;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAndInactiveObjectsWait) {
    SceneObject& a = world.createObject("a");
    a.addComponent<Recorder>();
    SceneObject& b = world.createObject("b");
    b.setActive(false);
    b.addComponent<Recorder>().label = "b";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable"}));
    world.runFrame(1 / 60.0f);
    world.runFrame(1 / 60.0f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.create", "r.enable", "r.first", "r.frame", "r.frame"}));
    g_calls.clear();
    b.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.create", "b.enable"}));
}

TEST_F(LifecycleTest, ExecutionOrderComesBeforeCreationOrder) {
    world.createObject().addComponent<Recorder>();
    world.createObject().addComponent<Early>().label = "early";
    world.runFrame(0.1f);
    g_calls.clear();
    world.runFrame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early.frame", "r.frame"}));
}

TEST_F(LifecycleTest, DestroyFromHookIsAppliedAtEndOfFrame) {
    SceneObject& victim = world.createObject("victim");
    victim.addComponent<Recorder>().label = "v";
    Ref<SceneObject> ref(victim);
    auto& killer = world.createObject("killer").addComponent<Recorder>();
    killer.label = "k";
    killer.destroyOtherInFrame = true;
    killer.other = ref;
    world.runFrame(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.isSet());
    // The victim still got its every-frame hook in the frame it was destroyed.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "v.frame"), 1);
    EXPECT_EQ(g_calls.back(), "v.destroyed");
}

}  // namespace
}  // namespace lapline

namespace lapline {
namespace {

// Hooks that add or remove components of the object whose hooks are being run.
class Added : public Recorder {
public:
    Added() { label = "added"; }
};

class Replacer : public Component {
protected:
    void onCreate() override {
        g_calls.push_back("replacer.create");
        sceneObject().addComponent<Added>();
        world().destroyImmediate(*this);
    }
};

class SiblingKiller : public Component {
public:
    Ref<Component> victim;

protected:
    void onDisable() override {
        if (victim)
            world().destroyImmediate(*victim);
    }
};

void addReplacerAndRecorder(SceneObject& object) {
    object.addComponent<Replacer>();
    object.addComponent<Recorder>().label = "b";
}

const std::vector<std::string> kReplacedThenB{"replacer.create", "added.create", "added.enable",
                                              "b.create", "b.enable"};

TEST_F(LifecycleTest, CreationHooksThatAddAndDestroyComponentsSkipNoOther) {
    SceneObject& object = world.createObject("o");
    object.setActive(false);
    addReplacerAndRecorder(object);
    object.setActive(true);
    EXPECT_EQ(g_calls, kReplacedThenB);
    EXPECT_EQ(object.getComponents<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, CopiesWhoseCreationHooksAddAndDestroyComponentsSkipNoOther) {
    // A template kept under an inactive holder has never run its hooks; its copy runs them.
    SceneObject& holder = world.createObject("templates");
    holder.setActive(false);
    SceneObject& original = world.createObject("template");
    original.transform().setParent(&holder.transform());
    addReplacerAndRecorder(original);
    SceneObject& copy = world.instantiate(original);
    EXPECT_EQ(g_calls, kReplacedThenB);
    EXPECT_EQ(copy.getComponents<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, ADisableHookDestroyingALaterSiblingDuringDestroy) {
    SceneObject& object = world.createObject("o");
    auto& killer = object.addComponent<SiblingKiller>();
    auto& victim = object.addComponent<Recorder>();
    victim.label = "v";
    killer.victim = &victim;
    g_calls.clear();
    world.destroyImmediate(object);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"v.disable", "v.destroyed"}));
}

class QuitButton : public Component {
public:
    int frames = 0;

protected:
    void onFrame() override {
        ++frames;
        if (frames == 1) {
            // A new early component waits for the next frame; quitting must not reorder
            // the list being run.
            world().createObject().addComponent<Early>().label = "late-early";
            world().quit();
        }
    }
};

TEST_F(LifecycleTest, QuittingFromAFrameHookKeepsTheFrameOrder) {
    auto& first = world.createObject("first").addComponent<QuitButton>();
    auto& second = world.createObject("second").addComponent<QuitButton>();
    world.runFrame(0.1f);
    EXPECT_EQ(first.frames, 1);
    EXPECT_EQ(second.frames, 1);
}

}  // namespace
}  // namespace lapline
