/*
 * Checks the pooling of scene objects by template name. CreateSpawn takes the top of the pool's
 * AvailableObjects stack or makes a new numbered copy, and Despawn switches a copy off and puts it
 * back, finding the pool by the copy's name. SpawnedObjects remembers the copies made and so gives
 * the next number. Spawner::PoolList and the SpawnerBreeder registry are two static maps that
 * share pools but are emptied separately, so the fixture clears both before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/spawners/Spawner.h"
#include "sdk/spawners/SpawnerBreeder.h"

namespace spawner_test {

using lapline::Quat;
using lapline::Ref;
using lapline::SceneObject;
using lapline::Vec3;
using lapline::World;
using TovarnSDKSlim::Spawner;
using TovarnSDKSlim::SpawnerBreeder;
using TovarnSDKSlim::SpawnerPool;

std::vector<std::string> names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects)
        out.push_back(o->name());
    return out;
}

class SpawnerTest : public ::testing::Test {
protected:
    // Static maps outlive a test. A pool left over from an earlier one would hold copies of a
    // world that is gone and would carry on its numbering.
    void SetUp() override {
        Spawner::PoolList.clear();
        SpawnerBreeder::RemoveAll();
    }
    // The template is inactive while its copies must come out active, so the tests can see that
    // spawning switches them on.
    SceneObject& makeTemplate(const std::string& name) {
        SceneObject& t = world.createObject(name);
        t.setActive(false);
        return t;
    }
    SceneObject* spawn(SceneObject& t, Vec3 at = {}) {
        return Spawner::CreateSpawn(&t, at, Quat::identity());
    }

    lapline::LogCapture log;
    World world;
};

TEST_F(SpawnerTest, CopiesAreNumberedAndReusedFromTheTop) {
    SceneObject& coin = makeTemplate("Coin");
    std::vector<SceneObject*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(spawn(coin, {static_cast<float>(i), 0, 0}));
    EXPECT_EQ(names(made), (std::vector<std::string>{"Coin (0)", "Coin (1)", "Coin (2)"}));
    EXPECT_TRUE(made[2]->activeSelf());
    EXPECT_EQ(made[2]->transform().position(), (Vec3{2, 0, 0}));

    // Only this copy is available now, so the next spawn has to return it and not a Coin (3).
    Spawner::Despawn(made[1]);
    EXPECT_FALSE(made[1]->activeSelf());
    SceneObject* seen = nullptr;
    SceneObject* again = Spawner::CreateSpawn(&coin, {7, 8, 9}, Quat::euler(0, 90, 0),
                                              [&](SceneObject& copy) { seen = &copy; });
    EXPECT_EQ(again, made[1]);
    EXPECT_EQ(seen, made[1]);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().position(), (Vec3{7, 8, 9}));
    // Reuse moves a copy between states and adds no entry, so the count stays at 3.
    EXPECT_EQ(Spawner::PoolList.at("Coin")->SpawnedObjects.size(), 3u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpawnerTest, GiveBackFindsThePoolFromTheLastParenthesis) {
    SceneObject& big = makeTemplate("Coin (big)");
    SceneObject* copy = spawn(big);
    // The template name itself ends in a parenthesis. Only the last one may be cut off, or the
    // copy would be looked up under Coin.
    EXPECT_EQ(copy->name(), "Coin (big) (0)");
    Spawner::Despawn(copy);
    EXPECT_FALSE(copy->activeSelf());
    const auto& pool = Spawner::PoolList.at("Coin (big)");
    ASSERT_EQ(pool->AvailableObjects.size(), 1u);
    EXPECT_EQ(pool->AvailableObjects.back().get(), copy);

    // Names that lead to no known pool: the object is destroyed.
    std::vector<Ref<SceneObject>> strays;
    // In turn: no parenthesis, no name before it, a name without a pool, and no space before the
    // number.
    for (const char* name : {"Rock", "(0)", "Rock (0)", "Coin (big)(0)"})
        strays.emplace_back(world.createObject(name));
    for (const auto& stray : strays)
        Spawner::Despawn(stray.get());
    // The destruction is completed by a frame, so the references are checked after it.
    world.runFrame(0.1f);
    for (const auto& stray : strays)
        EXPECT_FALSE(stray);
    EXPECT_TRUE(copy->alive());
}

TEST_F(SpawnerTest, PrespawnFillsTheStackOnce) {
    SceneObject& bulb = makeTemplate("Bulb");
    Spawner::Prespawn(&bulb, 5);
    const auto& pool = Spawner::PoolList.at("Bulb");
    EXPECT_EQ(pool->AvailableObjects.size(), 5u);
    EXPECT_EQ(pool->SpawnedObjects.size(), 5u);
    for (const auto& copy : pool->AvailableObjects)
        EXPECT_FALSE(copy->activeSelf());
    // Given back in the order of spawning: the last made is on top.
    EXPECT_EQ(pool->AvailableObjects.back()->name(), "Bulb (4)");
    // Five copies are already available, so this pass takes and returns those. The stack 0 1 2 3 4
    // is taken as 4 3 2 1 0 and returned in that order, which leaves Bulb (0) on top.
    Spawner::Prespawn(&bulb, 5);
    Spawner::Prespawn(&bulb, 0);
    EXPECT_EQ(pool->SpawnedObjects.size(), 5u);
    EXPECT_EQ(pool->AvailableObjects.size(), 5u);
    // The second pass took them top first, so they went back the other way round.
    EXPECT_EQ(spawn(bulb)->name(), "Bulb (0)");

    // A pool that Spawner does not know gets its prespawned copies destroyed.
    SpawnerPool loose("Loose", &bulb);
    loose.Prespawn(2);
    world.runFrame(0.1f);
    EXPECT_TRUE(loose.AvailableObjects.empty());
    EXPECT_TRUE(loose.GetActiveSpawns().empty());
}

TEST_F(SpawnerTest, GivingBackTwiceOrNothingChangesNothing) {
    SceneObject& coin = makeTemplate("Coin");
    SceneObject* copy = spawn(coin);
    SpawnerPool& pool = *Spawner::PoolList.at("Coin");
    pool.Despawn(copy);
    // A second entry for the same copy would let two later spawns receive one object.
    pool.Despawn(copy);
    pool.Despawn(nullptr);
    pool.DespawnList(nullptr);
    Spawner::Despawn(nullptr);
    EXPECT_EQ(pool.AvailableObjects.size(), 1u);
}

TEST_F(SpawnerTest, ClearPoolForgetsCopiesThatStayInTheScene) {
    SceneObject& coin = makeTemplate("Coin");
    SceneObject* first = spawn(coin);
    SceneObject* second = spawn(coin);
    SpawnerPool& pool = *Spawner::PoolList.at("Coin");
    // Switches the copies off and forgets them without destroying them. Numbering starts again, so
    // a new Coin (0) can exist beside the old one.
    pool.ClearPool();
    EXPECT_TRUE(pool.SpawnedObjects.empty());
    EXPECT_TRUE(first->alive());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    SceneObject* fresh = spawn(coin);
    EXPECT_EQ(fresh->name(), "Coin (0)");
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
}

TEST_F(SpawnerTest, ActiveSpawnsLookAtTheCopiesOwnFlag) {
    SceneObject& coin = makeTemplate("Coin");
    SceneObject* a = spawn(coin);
    SceneObject* b = spawn(coin);
    SceneObject* c = spawn(coin);
    SceneObject& parent = world.createObject("HiddenParent");
    // With a hidden parent b is not active in the scene, but its own flag is still on, so it
    // counts as an active spawn.
    b->transform().setParent(&parent.transform());
    parent.setActive(false);
    Spawner::Despawn(c);
    SpawnerPool& pool = *Spawner::PoolList.at("Coin");
    EXPECT_EQ(pool.GetActiveSpawns(), (std::vector<SceneObject*>{a, b}));

    std::vector<SceneObject*> back{a, b};
    pool.DespawnList(&back);
    EXPECT_TRUE(pool.GetActiveSpawns().empty());
    // All three copies are back by now, so this call must not add any of them again.
    pool.DespawnAll();
    EXPECT_EQ(pool.AvailableObjects.size(), 3u);
}

TEST_F(SpawnerTest, BreederRegistryAndSpawnerKeepTheirOwnMaps) {
    SceneObject& coin = makeTemplate("Coin");
    spawn(coin);
    const auto pool = SpawnerBreeder::Get("Coin");
    ASSERT_NE(pool, nullptr);
    // Empties the registry only. Spawner keeps its own shared pointer, so the pool lives on and
    // its next number is 1.
    SpawnerBreeder::RemoveAll();
    EXPECT_EQ(SpawnerBreeder::Get("Coin"), nullptr);
    EXPECT_EQ(spawn(coin)->name(), "Coin (1)");  // the pool Spawner had already
    EXPECT_EQ(Spawner::PoolList.at("Coin"), pool);

    const auto made = SpawnerBreeder::Create("Gem", &coin);
    // An existing name returns the registered pool with an error in the log, and the null template
    // does not replace the first one.
    EXPECT_EQ(SpawnerBreeder::Create("Gem", nullptr), made);
    EXPECT_TRUE(log.contains(lapline::LogLevel::Error, "Spawner pool Gem is already registered"));
    EXPECT_EQ(made->SpawnObj.get(), &coin);
    SpawnerBreeder::Remove("Gem");
    EXPECT_EQ(SpawnerBreeder::Get("Gem"), nullptr);
}

TEST_F(SpawnerTest, CopiesOfAnUnloadedSceneAreNeverHandedOut) {
    world.scenes().add(2, "level 1", [](World& w) { w.createObject("Coin").setActive(false); });
    world.scenes().add(3, "level 2", [](World& w) { w.createObject("Coin").setActive(false); });
    world.loadSceneNow(2);
    // The scene function made a single object, so the front one is the template. This holds only
    // before the first spawn.
    SceneObject* template1 = world.allObjects().front();
    SceneObject* a = spawn(*template1);
    SceneObject* b = spawn(*template1);
    // Both copies are put on the stack before the scene goes, so the pool is left with entries for
    // destroyed objects.
    Spawner::Despawn(a);
    Spawner::Despawn(b);
    Ref<SceneObject> oldA(a), oldB(b);

    world.loadSceneNow(3);
    EXPECT_FALSE(oldA);
    SceneObject* template2 = world.allObjects().front();
    SceneObject* fresh = spawn(*template2, {1, 0, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->alive());
    // The two lost copies still count in the numbering, so the new one is 2 and not 0.
    EXPECT_EQ(fresh->name(), "Coin (2)");
    // The dead entries were thrown away during the spawn rather than handed out.
    EXPECT_TRUE(Spawner::PoolList.at("Coin")->AvailableObjects.empty());
    // The pool is found by name, so it must switch to the new Coin; the first template went with
    // its scene.
    EXPECT_EQ(Spawner::PoolList.at("Coin")->SpawnObj.get(), template2);
}

}  // namespace spawner_test
