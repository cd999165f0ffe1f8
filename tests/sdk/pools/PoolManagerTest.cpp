#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/pools/PoolManager.h"

namespace pool_test {

using lapline::LogCapture;
using lapline::LogLevel;
using lapline::Ref;
using lapline::SceneObject;
using lapline::Transform;
using lapline::Vec3;
using lapline::World;
using TovarnSDKSlim::ePoolType;
using TovarnSDKSlim::PoolConfig;
using TovarnSDKSlim::PoolManager;

std::vector<std::string> childNames(const Transform& t) {
    std::vector<std::string> names;
    for (const Transform* c : t.children())
        names.push_back(c->name());
    return names;
}

std::vector<std::string> names(const std::vector<Ref<SceneObject>>& list) {
    std::vector<std::string> out;
    for (const auto& r : list)
        out.push_back(r ? r->name() : "<gone>");
    return out;
}

class PoolManagerTest : public ::testing::Test {
protected:
    // A template as a scene would hold it: inactive, so only its copies take part.
    SceneObject& makeTemplate(const std::string& name) {
        SceneObject& t = world.createObject(name);
        t.setActive(false);
        return t;
    }
    // A manager whose definitions are set before its creation hook runs.
    PoolManager& makeManager(const std::function<void(PoolManager&)>& setUp) {
        SceneObject& object = world.createObject("PoolManager");
        object.setActive(false);
        PoolManager& manager = object.addComponent<PoolManager>();
        setUp(manager);
        object.setActive(true);
        return manager;
    }
    PoolManager& coinManager(int quantity = 3) {
        SceneObject& coin = makeTemplate("Coin");
        return makeManager([&](PoolManager& m) {
            m.PoolItemsDefinition[ePoolType::CoinUI] = PoolConfig{false, coin, {}, quantity};
        });
    }

    LogCapture log;
    World world;
};

TEST_F(PoolManagerTest, PrebakingBuildsTheHoldersAndInactiveNumberedCopies) {
    PoolManager& manager = coinManager();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Instantiating on Init. Please prebake to save some resources."));
    ASSERT_TRUE(manager.PoolHolder);
    EXPECT_EQ(childNames(manager.transform()), std::vector<std::string>{"Pool Holder"});
    EXPECT_EQ(childNames(*manager.PoolHolder), std::vector<std::string>{"CoinUI"});
    Transform* holder = manager.PoolHolderType.at(ePoolType::CoinUI).get();
    EXPECT_EQ(childNames(*holder),
              (std::vector<std::string>{"CoinUI Pool 0", "CoinUI Pool 1", "CoinUI Pool 2"}));
    for (const Transform* c : holder->children())
        EXPECT_FALSE(c->sceneObject().activeSelf());
    EXPECT_EQ(manager.AvailableObjects.at(ePoolType::CoinUI).List.size(), 3u);
    EXPECT_TRUE(manager.ActiveObjects.at(ePoolType::CoinUI).List.empty());
    EXPECT_EQ(PoolManager::Instance(), &manager);
}

TEST_F(PoolManagerTest, DequeueHandsOutLastFirstThenMakesNewCopies) {
    PoolManager& manager = coinManager();
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = manager.Dequeue(ePoolType::CoinUI);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeInHierarchy());
        order.push_back(copy->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"CoinUI Pool 2", "CoinUI Pool 1", "CoinUI Pool 0"}));

    SceneObject* fresh = manager.Dequeue(ePoolType::CoinUI, {1, 2, 3});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "CoinUI Pool ");
    EXPECT_EQ(fresh->transform().parent(), manager.PoolHolderType.at(ePoolType::CoinUI).get());
    EXPECT_EQ(fresh->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(manager.ActiveObjects.at(ePoolType::CoinUI).List.size(), 4u);
    EXPECT_TRUE(manager.AvailableObjects.at(ePoolType::CoinUI).List.empty());
}

TEST_F(PoolManagerTest, QueueTakesObjectsInOnceAndResetReturnsEverything) {
    PoolManager& manager = coinManager(2);
    Transform* holder = manager.PoolHolderType.at(ePoolType::CoinUI).get();

    // Already available: no rename, no move.
    SceneObject& waiting = holder->child(0).sceneObject();
    waiting.transform().setPosition({5, 5, 5});
    manager.Queue(ePoolType::CoinUI, &waiting);
    EXPECT_EQ(waiting.name(), "CoinUI Pool 0");
    EXPECT_EQ(waiting.transform().position(), (Vec3{5, 5, 5}));
    EXPECT_EQ(manager.AvailableObjects.at(ePoolType::CoinUI).List.size(), 2u);

    SceneObject* a = manager.Dequeue(ePoolType::CoinUI, {1, 0, 0});
    SceneObject* b = manager.Dequeue(ePoolType::CoinUI, {2, 0, 0});
    a->transform().setParent(nullptr);
    b->transform().setRotation(lapline::Quat::euler(0, 90, 0));
    SceneObject& stranger = world.createObject("Stranger");
    stranger.transform().setPosition({9, 9, 9});
    manager.Queue(ePoolType::CoinUI, &stranger);
    EXPECT_EQ(stranger.name(), "CoinUI Pool ");
    EXPECT_EQ(stranger.transform().parent(), holder);
    EXPECT_FALSE(stranger.activeSelf());

    manager.OnCoreLoop_Reset();
    EXPECT_TRUE(manager.ActiveObjects.at(ePoolType::CoinUI).List.empty());
    for (SceneObject* copy : {a, b}) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), holder);
        EXPECT_EQ(copy->transform().position(), Vec3::zero());
        EXPECT_EQ(copy->transform().rotation(), lapline::Quat::identity());
        EXPECT_EQ(copy->name(), "CoinUI Pool ");
    }
    // Walked from the last handed out to the first.
    EXPECT_EQ(names(manager.AvailableObjects.at(ePoolType::CoinUI).List),
              (std::vector<std::string>{"CoinUI Pool ", "CoinUI Pool ", "CoinUI Pool "}));
    EXPECT_EQ(manager.AvailableObjects.at(ePoolType::CoinUI).List[1].get(), b);
    EXPECT_EQ(manager.AvailableObjects.at(ePoolType::CoinUI).List[2].get(), a);
}

TEST_F(PoolManagerTest, StoredPoolsAreOnlyListedAgain) {
    // The scene as pre-baking left it: manager > Pool Holder > CoinUI > copies.
    SceneObject& coin = makeTemplate("Coin");
    SceneObject& object = world.createObject("PoolManager");
    object.setActive(false);
    SceneObject& holder = world.createObject("Pool Holder");
    holder.transform().setParent(&object.transform());
    SceneObject& coins = world.createObject("CoinUI");
    coins.transform().setParent(&holder.transform());
    for (const char* name : {"CoinUI Pool 0", "Spare", "CoinUI Pool 1"}) {
        SceneObject& c = world.createObject(name);
        c.transform().setParent(&coins.transform());
        c.setActive(std::string(name) == "Spare");
    }
    PoolManager& manager = object.addComponent<PoolManager>();
    manager.PoolItemsDefinition[ePoolType::CoinUI] = PoolConfig{false, coin, {}, 5};
    manager.PoolHolder = &holder.transform();
    object.setActive(true);

    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(names(manager.AvailableObjects.at(ePoolType::CoinUI).List),
              (std::vector<std::string>{"CoinUI Pool 0", "Spare", "CoinUI Pool 1"}));
    EXPECT_EQ(manager.PoolHolderType.at(ePoolType::CoinUI).get(), &coins.transform());
    EXPECT_EQ(manager.Dequeue(ePoolType::CoinUI)->name(), "CoinUI Pool 1");
}

TEST_F(PoolManagerTest, StoredPoolsThatDoNotMatchAreBakedAgain) {
    SceneObject& coin = makeTemplate("Coin");
    SceneObject& again = world.createObject("PoolManager");
    again.setActive(false);
    SceneObject& staleHolder = world.createObject("Pool Holder");
    staleHolder.transform().setParent(&again.transform());
    world.createObject("CoinUI").transform().setParent(&staleHolder.transform());
    PoolManager& rebaked = again.addComponent<PoolManager>();
    rebaked.PoolItemsDefinition[ePoolType::CoinUI] = PoolConfig{false, coin, {}, 1};
    rebaked.PoolItemsDefinition[ePoolType::Bulb] = PoolConfig{false, coin, {}, 1};
    rebaked.PoolHolder = &staleHolder.transform();
    again.setActive(true);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Instantiating on Init. Please prebake to save some resources."));
    EXPECT_EQ(childNames(*rebaked.PoolHolder), (std::vector<std::string>{"CoinUI", "Bulb"}));
    EXPECT_EQ(childNames(*rebaked.PoolHolderType.at(ePoolType::Bulb)),
              std::vector<std::string>{"Bulb Pool 0"});
}

TEST_F(PoolManagerTest, MissingStoredHolderGivesAnEmptyWorkingPool) {
    SceneObject& coin = makeTemplate("Coin");
    SceneObject& object = world.createObject("PoolManager");
    object.setActive(false);
    SceneObject& holder = world.createObject("Pool Holder");
    holder.transform().setParent(&object.transform());
    world.createObject("Renamed").transform().setParent(&holder.transform());
    PoolManager& manager = object.addComponent<PoolManager>();
    manager.PoolItemsDefinition[ePoolType::Bulb] = PoolConfig{false, coin, {}, 2};
    manager.PoolHolder = &holder.transform();
    object.setActive(true);

    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "Pool holder Bulb not found; the pool starts empty."));
    Transform* bulbs = manager.PoolHolderType.at(ePoolType::Bulb).get();
    ASSERT_NE(bulbs, nullptr);
    EXPECT_EQ(bulbs->parent(), &holder.transform());
    EXPECT_TRUE(manager.AvailableObjects.at(ePoolType::Bulb).List.empty());
    SceneObject* copy = manager.Dequeue(ePoolType::Bulb);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), bulbs);
}

TEST_F(PoolManagerTest, NoDefinitionsBuildNothingAndLogNothing) {
    PoolManager& manager = makeManager([](PoolManager&) {});
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(manager.transform().childCount(), 0u);
    EXPECT_FALSE(manager.PoolHolder);
    // A type without a definition: nothing handed out, nothing taken in.
    EXPECT_EQ(manager.Dequeue(ePoolType::Bulb), nullptr);
    SceneObject& loose = world.createObject("loose");
    manager.Queue(ePoolType::Bulb, &loose);
    EXPECT_EQ(loose.name(), "loose");
    EXPECT_TRUE(loose.activeSelf());
}

TEST_F(PoolManagerTest, TemplateListsAndAbsentTemplates) {
    SceneObject& red = makeTemplate("Red");
    SceneObject& blue = makeTemplate("Blue");
    PoolManager& manager = makeManager([&](PoolManager& m) {
        m.PoolItemsDefinition[ePoolType::CoinUI] = PoolConfig{true, {}, {red, nullptr, blue}, 2};
        m.PoolItemsDefinition[ePoolType::Bulb] = PoolConfig{false, {}, {}, 1};
    });
    EXPECT_EQ(log.count("Template is Null. Check Pool Manager dictionary CoinUI template."), 2u);
    EXPECT_EQ(log.count("Template is Null. Check Pool Manager dictionary Bulb template."), 1u);
    EXPECT_EQ(childNames(*manager.PoolHolderType.at(ePoolType::CoinUI)),
              (std::vector<std::string>{"CoinUI Pool 0", "CoinUI Pool 0", "CoinUI Pool 1",
                                        "CoinUI Pool 1"}));

    // Empty pool, absent template: an error and nothing handed out.
    EXPECT_EQ(manager.Dequeue(ePoolType::Bulb), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Template is Null. Check Pool Manager dictionary -Bulb entry."));
    EXPECT_TRUE(manager.ActiveObjects.at(ePoolType::Bulb).List.empty());

    for (int i = 0; i < 4; ++i)
        ASSERT_NE(manager.Dequeue(ePoolType::CoinUI), nullptr);
    manager.PoolItemsDefinition.at(ePoolType::CoinUI).TemplateList = {nullptr};
    EXPECT_EQ(manager.Dequeue(ePoolType::CoinUI), nullptr);
    manager.PoolItemsDefinition.at(ePoolType::CoinUI).TemplateList.clear();
    EXPECT_EQ(manager.Dequeue(ePoolType::CoinUI), nullptr);
    EXPECT_EQ(
        log.count("Template List value is Null. Check Pool Manager dictionary -CoinUI entry."), 2u);
    EXPECT_EQ(manager.ActiveObjects.at(ePoolType::CoinUI).List.size(), 4u);
}

TEST_F(PoolManagerTest, DestroyedCopiesAreNeverHandedOut) {
    PoolManager& manager = coinManager(2);
    Transform* holder = manager.PoolHolderType.at(ePoolType::CoinUI).get();
    SceneObject& last = holder->child(1).sceneObject();
    world.destroyImmediate(last);
    SceneObject* copy = manager.Dequeue(ePoolType::CoinUI);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "CoinUI Pool 0");
    // Handed out and destroyed by game code: the reset just forgets it.
    world.destroyImmediate(*copy);
    manager.OnCoreLoop_Reset();
    EXPECT_TRUE(manager.AvailableObjects.at(ePoolType::CoinUI).List.empty());
    EXPECT_EQ(manager.Dequeue(ePoolType::CoinUI)->name(), "CoinUI Pool ");
}

TEST(SerializedDictionaryTest, StoreAndLoadThroughTwoLists) {
    TovarnSDKSlim::DictionaryPoolTypeListPoolConfig map;
    map[ePoolType::Bulb].InitialQuantity = 2;
    map[ePoolType::CoinUI].InitialQuantity = 1;
    map.BeforeStore();
    EXPECT_EQ(map.keyData, (std::vector<ePoolType>{ePoolType::CoinUI, ePoolType::Bulb}));
    EXPECT_EQ(map.valueData[1].InitialQuantity, 2);

    TovarnSDKSlim::DictionaryPoolTypeListPoolConfig loaded;
    loaded[ePoolType::Bulb].InitialQuantity = 99;  // replaced by what was stored
    loaded.keyData = {ePoolType::CoinUI, ePoolType::CoinUI, ePoolType::Bulb};
    loaded.valueData = {PoolConfig{false, {}, {}, 1}, PoolConfig{false, {}, {}, 7}};
    loaded.AfterLoad();
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at(ePoolType::CoinUI).InitialQuantity, 7);
}

}  // namespace pool_test
