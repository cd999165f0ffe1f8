/*
 * Checks the life of a Singleton type: found or created on first read, kept across scene loads
 * when persistent, cleared together with its scene otherwise, and not recreated while quitting.
 * Probe makes the protected state visible and counts creation work, and small types derived from
 * it keep the tests apart, because instance and flags belong to each type and not to the base.
 * Most tests describe scenes as functions, load them with loadSceneNow, and then compare
 * Instance() with what the scene function placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/singletons/ExecutionOrder.h"
#include "sdk/singletons/Managers.h"
#include "sdk/singletons/Singleton.h"

namespace singleton_test {

using lapline::LogCapture;
using lapline::LogLevel;
using lapline::SceneObject;
using lapline::World;
using TovarnSDKSlim::Singleton;

// Counts its creation work and exposes what the tests look at.
template <class Self>
class Probe : public Singleton<Self> {
public:
    int awakeCount = 0;
    // The base depends on Self, so the member is found only through this->.
    bool destroyed() const { return this->m_IsDestroyed; }
    void makePersistent() { this->setDontDestroyOnLoad(); }

protected:
    // Runs for the instance that is kept and not for a duplicate, so awakeCount tells the two
    // apart.
    void OnAwakeEvent() override {
        Singleton<Self>::OnAwakeEvent();
        ++awakeCount;
    }
};

class Audio : public Probe<Audio> {};
class Garage : public Probe<Garage> {};
class Music : public Probe<Music> {};
// Used by the quitting test alone, so the quitting state of this type cannot disturb the others.
class Quitter : public Probe<Quitter> {};
class Helper : public lapline::Component {};

// Lines that contain a piece of text (LogCapture matches whole lines).
size_t linesContaining(const LogCapture& log, const std::string& piece) {
    // Counts lines, not occurrences: a line that holds the piece twice adds 1.
    size_t n = 0;
    for (const auto& line : log.lines())
        n += line.text.find(piece) != std::string::npos ? 1 : 0;
    return n;
}

class SingletonTest : public ::testing::Test {
protected:
    // Declared before the world, so it is there first and still captures while the world is torn
    // down.
    LogCapture log;
    World world;
};

TEST_F(SingletonTest, InstanceCreatesANamedObjectOnceAndLogsIt) {
    EXPECT_TRUE(Audio::IsInstanceNull());
    Audio* audio = Audio::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->sceneObject().name(), "[Singleton] singleton_test.Audio");
    EXPECT_EQ(audio->awakeCount, 1);
    EXPECT_FALSE(audio->DontDestroyLoad);
    EXPECT_FALSE(audio->sceneObject().persistent());
    EXPECT_TRUE(log.contains(LogLevel::Info,
                             "[Singleton] An instance of 'singleton_test.Audio' was created: "
                             "[Singleton] singleton_test.Audio (SceneObject)"));
    EXPECT_EQ(Audio::Instance(), audio);
    // Two reads have been made by now, and one line shows that only the first created an object.
    EXPECT_EQ(linesContaining(log, "[Singleton] An instance of"), 1u);
    EXPECT_FALSE(Audio::IsInstanceNull());

    // Comes after the count above, since a newly created Managers may log a line with the same
    // start.
    EXPECT_EQ(TovarnSDKSlim::Managers::Instance()->sceneObject().name(),
              "[Singleton] TovarnSDKSlim.Managers");
}

TEST_F(SingletonTest, StateIsSeparateForEveryType) {
    Audio* audio = Audio::Instance();
    EXPECT_TRUE(Garage::IsInstanceNull());
    Garage* garage = Garage::Instance();
    // The two types are unrelated, so their pointers can be compared only through the common
    // component base.
    EXPECT_NE(static_cast<lapline::Component*>(audio), static_cast<lapline::Component*>(garage));
    EXPECT_EQ(Audio::Instance(), audio);
}

TEST_F(SingletonTest, FoundInstanceIsRegisteredAndLogsOnlyWhenAllowed) {
    for (bool logsEnabled : {false, true}) {
        log.clear();
        // Each pass has its own world, so the instance of the first pass is not there for the
        // second.
        World scene;
        Audio* placed = nullptr;
        scene.scenes().add(0, "start", [&](World& w) {
            SceneObject& o = w.createObject("AudioRoot");
            placed = &o.addComponent<Audio>();
            // Must come before the read, because the read is what logs the found instance.
            placed->SetIsSingletonLogsEnabled(logsEnabled);
            // Read before its creation hook ran: it is registered, not duplicated.
            EXPECT_EQ(Audio::Instance(), placed);
        });
        scene.loadSceneNow(0);
        ASSERT_TRUE(placed->alive());
        // The read registered the component and its creation hook ran later, but the creation work
        // was done once.
        EXPECT_EQ(placed->awakeCount, 1);
        EXPECT_FALSE(placed->destroyed());
        EXPECT_EQ(log.contains("[Singleton] Found instance of 'singleton_test.Audio': AudioRoot"),
                  logsEnabled);
        EXPECT_EQ(linesContaining(log, "was created"), 0u);
    }
}

TEST_F(SingletonTest, DuplicateDestroysItsWholeObjectAndNeverAwakes) {
    SceneObject& first = world.createObject("first");
    Audio& kept = first.addComponent<Audio>();
    SceneObject& second = world.createObject("second");
    // The references become empty when their targets are destroyed, which lets the test ask about
    // objects that are gone.
    lapline::Ref<SceneObject> secondRef(second);
    lapline::Ref<Helper> helper(second.addComponent<Helper>());
    Audio& duplicate = second.addComponent<Audio>();

    EXPECT_TRUE(duplicate.destroyed());
    EXPECT_EQ(duplicate.awakeCount, 0);
    // Already empty here, so the object went during addComponent and not at the end of a frame.
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(helper);
    EXPECT_EQ(Audio::Instance(), &kept);
    EXPECT_FALSE(kept.destroyed());
    // A frame is run to show that no delayed work unseats the kept instance.
    world.runFrame(0.1f);
    EXPECT_EQ(Audio::Instance(), &kept);
}

TEST_F(SingletonTest, InactiveComponentIsNotFoundAndGoesWhenActivated) {
    SceneObject& hidden = world.createObject("hidden");
    // Switched off before the component is added, so that the component does not register itself
    // on creation.
    hidden.setActive(false);
    lapline::Ref<Audio> sleeping(hidden.addComponent<Audio>());

    Audio* made = Audio::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, sleeping.get());
    EXPECT_TRUE(made->sceneObject().name().starts_with("[Singleton] "));

    lapline::Ref<SceneObject> hiddenRef(hidden);
    // Activation lets the sleeping component start. It finds another instance registered and
    // destroys its whole object.
    hidden.setActive(true);
    EXPECT_FALSE(hiddenRef);
    EXPECT_EQ(Audio::Instance(), made);
}

TEST_F(SingletonTest, PersistentManagerBecomesRootAndSurvivesItsScenesCopies) {
    int loads = 0;
    lapline::Ref<Music> original;
    world.scenes().add(1, "menu", [&](World& w) {
        ++loads;
        SceneObject& parent = w.createObject("Managers");
        SceneObject& holder = w.createObject("MusicHolder");
        holder.transform().setParent(&parent.transform());
        holder.addComponent<Helper>();
        Music& music = holder.addComponent<Music>();
        // Setting the flag after addComponent is early enough, because creation hooks run once the
        // scene function has finished.
        music.DontDestroyLoad = true;
        // Only the first load fills the reference. Later loads make copies, and the test must go
        // on watching the first one.
        if (!original)
            original = &music;
    });

    world.loadSceneNow(1);
    ASSERT_TRUE(original);
    // The holder was made a child of Managers. It has to leave that parent to outlive the scene,
    // and it takes its Helper along.
    EXPECT_EQ(original->transform().parent(), nullptr);
    EXPECT_TRUE(original->sceneObject().persistent());
    EXPECT_EQ(original->sceneObject().getComponent<Helper>() != nullptr, true);

    for (int i = 0; i < 3; ++i)
        world.loadSceneNow(1);
    // One load before the loop and three in it, so the scene function did build a copy each time.
    EXPECT_EQ(loads, 4);
    EXPECT_TRUE(original);
    EXPECT_EQ(Music::Instance(), original.get());
    EXPECT_EQ(original->awakeCount, 1);
    // Each reload's copy went with its whole object, its helper included.
    EXPECT_EQ(world.findComponents<Music>().size(), 1u);
    // With four loads there would be four of each if the copies had stayed.
    EXPECT_EQ(world.findComponents<Helper>().size(), 1u);
}

TEST_F(SingletonTest, SceneBoundInstanceGoesWithItsScene) {
    world.scenes().add(0, "start", [](World& w) { w.createObject("G").addComponent<Garage>(); });
    world.scenes().add(1, "menu", [](World&) {});
    world.loadSceneNow(0);
    Garage* first = Garage::Instance();
    EXPECT_EQ(first->sceneObject().name(), "G");
    world.loadSceneNow(1);
    // G went with its scene, and the registered instance was cleared with it instead of being left
    // dangling.
    EXPECT_TRUE(Garage::IsInstanceNull());
    Garage* second = Garage::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sceneObject().name(), "[Singleton] singleton_test.Garage");

    Garage* third = nullptr;
    world.scenes().add(2, "level", [&](World&) {});
    // Persistence can also be switched on later, for an instance that is already running.
    second->makePersistent();
    world.loadSceneNow(2);
    third = Garage::Instance();
    EXPECT_EQ(third, second);
}

TEST_F(SingletonTest, QuittingReturnsNothingAndCreatesNothing) {
    world.scenes().add(0, "start", [](World& w) { w.createObject("Q").addComponent<Quitter>(); });
    world.scenes().add(1, "menu", [](World&) {});
    world.loadSceneNow(0);
    ASSERT_NE(Quitter::Instance(), nullptr);
    world.quit();
    // The quitting flag alone does not hide a live instance.
    EXPECT_NE(Quitter::Instance(), nullptr);

    // This load removes Q while its type is quitting. From here on a read has no live instance and
    // may not create one.
    world.loadSceneNow(1);
    // Counted before the read, so that an object made by it would show.
    const size_t objects = world.allObjects().size();
    EXPECT_EQ(Quitter::Instance(), nullptr);
    EXPECT_EQ(world.allObjects().size(), objects);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "[Singleton] IsQuitting Instance 'singleton_test.Quitter' is null, "
                             "returning."));
    // Other types are not quitting.
    EXPECT_NE(Garage::Instance(), nullptr);
}

// A manager base between Singleton<T> and T, as the pool manager has.
class Tight;
// Is a Singleton<Tight> without being a Tight. Registering it would hand out a Tight pointer to an
// object of another type.
class LooseBase : public Singleton<Tight> {};
class Tight : public LooseBase {};

TEST_F(SingletonTest, BaseBetweenSingletonAndTypeIsNotRegisteredAsTheType) {
    lapline::Ref<LooseBase> loose(world.createObject("loose").addComponent<LooseBase>());
    // The loose component is alive in the world, yet the slot of Tight is still free.
    EXPECT_TRUE(Tight::IsInstanceNull());
    Tight* made = Tight::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "[Singleton] singleton_test.Tight");
    EXPECT_TRUE(loose);
}

// Hook order as the engine reads it from the execution-order mark.
std::vector<std::string> g_order;

class Ordinary : public lapline::Component {
protected:
    void onCreate() override { g_order.push_back("ordinary.create"); }
    void onFrame() override { g_order.push_back("ordinary.frame"); }
};

class Early : public Singleton<Early> {
public:
    // Belongs to the type and not to an object, so the order is known before any instance exists.
    static constexpr TovarnSDKSlim::ExecutionOrderAttribute executionOrder{
        TovarnSDKSlim::eExecutionOrderBase::AnalyticsManager};

protected:
    void OnAwakeEvent() override { g_order.push_back("early.create"); }
    void onFrame() override { g_order.push_back("early.frame"); }
};

TEST_F(SingletonTest, ExecutionOrderMarkRunsTheManagerFirst) {
    static_assert(TovarnSDKSlim::eExecutionOrder::AnalyticsManager == -200);
    // The list is global, so entries from an earlier run in the same process have to go.
    g_order.clear();
    // Ordinary is added first on purpose of the check: without the mark its entries would lead.
    // With -200 Early comes first in both the creation and the frame hooks.
    world.scenes().add(0, "start", [](World& w) {
        w.createObject("a").addComponent<Ordinary>();
        w.createObject("b").addComponent<Early>();
    });
    world.loadSceneNow(0);
    EXPECT_EQ(Early::Instance()->orderInFrame(), -200);
    world.runFrame(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"early.create", "ordinary.create", "early.frame",
                                                 "ordinary.frame"}));
}

}  // namespace singleton_test
