#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "sdk/extensions/CollectionExtensions.h"

namespace collection_test {

using namespace TovarnSDKSlim::ExtensionMethods;

struct Item {
    virtual ~Item() = default;
};
struct Special : Item {};
struct MoreSpecial : Special {};

TEST(CollectionTest, AddIfNotNullSkipsAbsentAndExcludedTypes) {
    Item plain;
    MoreSpecial special;
    Item* asBase = &special;
    std::vector<Item*> list;
    AddIfNotNull(list, static_cast<Item*>(nullptr));
    AddIfNotNull(list, &plain);
    AddIfNotNull<Special>(list, asBase);  // its run-time type derives from Special
    AddIfNotNull<Special>(list, &plain);
    AddIfNotNull<void>(list, asBase);
    EXPECT_EQ(list, (std::vector<Item*>{&plain, &plain, asBase}));

    AddIfNotExists(list, &plain);
    AddIfNotExists(list, static_cast<Item*>(nullptr));
    EXPECT_EQ(list.size(), 3u);
    RemoveIfNotNull(list, &plain);
    EXPECT_EQ(list, (std::vector<Item*>{&plain, asBase}));

    // Handles to engine objects use the plain reference test: a destroyed one is still set.
    lapline::World world;
    lapline::SceneObject& o = world.createObject();
    lapline::Ref<lapline::SceneObject> ref(o);
    world.destroyImmediate(o);
    std::vector<lapline::Ref<lapline::SceneObject>> refs;
    AddIfNotNull(refs, ref);
    AddIfNotNull(refs, lapline::Ref<lapline::SceneObject>());
    EXPECT_EQ(refs.size(), 1u);
}

TEST(CollectionTest, KeyedInsertionTakesTheNextFreeKeyUpTo9999) {
    auto a = std::make_shared<Item>(), b = std::make_shared<Item>(), c = std::make_shared<Item>();
    auto v = std::make_shared<Item>();
    std::map<int, std::shared_ptr<Item>> sorted{{0, a}, {1, b}, {3, c}};
    AddIfNotNull(sorted, v);
    EXPECT_EQ(sorted.at(2), v);
    AddIfNotNull(sorted, v, 7);  // already held: no change
    EXPECT_EQ(sorted.size(), 4u);
    AddIfNotNull(sorted, std::shared_ptr<Item>(), 8);
    AddIfNotNull<Item>(sorted, std::make_shared<Item>(), 8);
    EXPECT_EQ(sorted.size(), 4u);

    std::map<int, std::shared_ptr<Item>> top{{9998, a}, {9999, b}};
    EXPECT_THROW(AddIfNotNull(top, c, 9998), std::invalid_argument);
    AddIfNotNull(top, c, 10000);  // used as it is, no search
    EXPECT_EQ(top.at(10000), c);
    EXPECT_THROW(AddIfNotNull(top, v, 10000), std::invalid_argument);
    AddIfNotNull(top, v, 9990);
    EXPECT_EQ(top.at(9990), v);

    std::map<int, std::shared_ptr<Item>> twice{{4, a}, {2, b}, {6, a}};
    RemoveIfNotNull(&twice, a);
    EXPECT_FALSE(twice.contains(4));
    EXPECT_TRUE(twice.contains(6));
    RemoveIfNotNull(static_cast<decltype(twice)*>(nullptr), a);
}

TEST(CollectionTest, QueueIndexAndContainsHelpers) {
    Item x, y;
    std::vector<Item*> list;
    EXPECT_EQ(DeQueue(list), nullptr);
    EnQueue(list, &x);
    EnQueue(list, &y);
    EXPECT_EQ(GetItem(list, -1), nullptr);
    EXPECT_EQ(GetItem(list, 2), nullptr);
    EXPECT_EQ(GetItem(list, 1), &y);
    EXPECT_EQ(DeQueue(list), &x);
    EXPECT_EQ(list, std::vector<Item*>{&y});

    const std::vector<Item*> withGaps{nullptr, &y};
    EXPECT_TRUE(Contains(withGaps, &y));
    EXPECT_FALSE(Contains(withGaps, &x));
    EXPECT_FALSE(Contains(withGaps, static_cast<Item*>(nullptr)));
    EXPECT_FALSE(Contains(static_cast<const std::vector<Item*>*>(nullptr), &y));

    std::vector<int> numbers{1, 2, 3};
    Swap(numbers, 0, 2);
    EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));
    EXPECT_THROW(Swap(numbers, 0, 3), std::out_of_range);
}

TEST(CollectionTest, ShuffleAndRandomItemUseTheEngineRandomSource) {
    auto shuffled = [](uint64_t seed) {
        lapline::World world;
        world.seedRandom(seed);
        std::vector<int> v(20);
        for (int i = 0; i < 20; ++i)
            v[static_cast<size_t>(i)] = i;
        Shuffle(v);
        return v;
    };
    const auto first = shuffled(7);
    EXPECT_EQ(first, shuffled(7));
    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[19], 19);
    EXPECT_NE(first, sorted);

    lapline::World world;
    const std::vector<int> one{42};
    EXPECT_EQ(GetRandomItem(one), 42);
    EXPECT_THROW(GetRandomItem(std::vector<int>{}), std::out_of_range);
}

}  // namespace collection_test
