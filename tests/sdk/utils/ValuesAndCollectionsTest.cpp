/*
 * Checks the small helpers of Utils for enums, values, collections, resource objects and quitting.
 * Most cases call a helper on data made on the spot; enum lengths come from the type registry, and
 * resource objects from builders registered under a path. The two clean-up helpers treat destroyed
 * objects differently: the list version removes only null references, the dictionary version
 * destroyed ones as well. Cases with scene objects need a World that is alive during the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/files/ResourceObjects.h"
#include "sdk/pools/ePoolType.h"
#include "sdk/utils/Utils.h"

namespace utils_test {
namespace {

using lapline::LogLevel;
using TovarnSDKSlim::Utils;

// Four names but three values, -1, 0 and 1, so counting values would give 3.
enum class Gear { Reverse = -1, Neutral = 0, Low = 1, First = 1 };
inline const auto& GearType = lapline::TypeRegistry::shared()
                                  .add<Gear>(lapline::TypeModule{"Tests.Early", 50})
                                  .enumMembers({"Reverse", "Neutral", "Low", "First"});
enum class Unregistered { A, B };

TEST(ValuesTest, GetEnumLengthCountsEveryMemberName) {
    EXPECT_EQ(Utils::GetEnumLength<Gear>(), 4);  // Low and First share a value
    EXPECT_EQ(Utils::GetEnumLength<TovarnSDKSlim::ePoolType>(), 2);
    lapline::LogCapture log;
    // An enum the registry doesn't know has length 0 and costs one log line.
    EXPECT_EQ(Utils::GetEnumLength<Unregistered>(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ValuesTest, SmallValueHelpers) {
    bool flag = false;
    Utils::ToggleBool(flag);
    EXPECT_TRUE(flag);
    // GoogleTest puts the body of each test into a method named TestBody, so that is the name of
    // the caller.
    EXPECT_EQ(Utils::GetFuncName(), "TestBody");
    EXPECT_EQ(Utils::GetFuncName("Given"), "Given");

    lapline::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Utils::SetVertexColor(lapline::Color{1, 0, 0, 0.5f}, mesh);
    // The mesh was given no colours, so the helper must make one for each of the three vertices.
    EXPECT_EQ(mesh.colors, std::vector<lapline::Color>(3, lapline::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(mesh.revision, 1u) << "marked changed, so a drawn mesh shows its new colours";
}

TEST(CollectionsTest, ClearNullInListKeepsTheOthersInOrder) {
    int a = 1, b = 2;
    std::vector<int*> list{&a, nullptr, &b, nullptr};
    Utils::ClearNullInList(list);
    EXPECT_EQ(list, (std::vector<int*>{&a, &b}));

    // The plain reference test: a destroyed object's reference stays.
    lapline::World world;
    lapline::SceneObject& gone = world.createObject();
    std::vector<lapline::Ref<lapline::SceneObject>> refs{gone, nullptr};
    world.destroyImmediate(gone);
    Utils::ClearNullInList(refs);
    // Two entries went in, and only the null one was taken out.
    EXPECT_EQ(refs.size(), 1u);
}

TEST(CollectionsTest, ClearNullInDicDropsAbsentAndDestroyedValues) {
    lapline::World world;
    lapline::SceneObject& kept = world.createObject();
    lapline::SceneObject& gone = world.createObject();
    std::map<int, lapline::Ref<lapline::SceneObject>> dic{{1, kept}, {2, gone}, {3, nullptr}};
    world.destroyImmediate(gone);
    Utils::ClearNullInDic(&dic);
    // Key 3 held null and key 2 a destroyed object; both go.
    ASSERT_EQ(dic.size(), 1u);
    EXPECT_EQ(dic.begin()->first, 1);
    // A null dictionary is allowed and does nothing. The type is spelled out because nullptr gives
    // the compiler nothing to deduce it from.
    Utils::ClearNullInDic<std::map<int, int*>>(nullptr);

    std::optional<std::map<int, int*>> sorted;
    // The first call creates the missing map, and the second, below, empties the one that is
    // there.
    Utils::InitAndClearDic(sorted);
    ASSERT_TRUE(sorted.has_value());
    sorted->emplace(1, nullptr);
    Utils::InitAndClearDic(sorted);
    EXPECT_TRUE(sorted->empty());
}

TEST(ObjectsTest, AResourceObjectIsBuiltAfreshEachTimeAndAnUnknownOneIsAnError) {
    lapline::World world;
    // The function runs for each object built from this path, so every copy gets the tag.
    lapline::resources::addObject("ui/CoinBurst",
                                  [](lapline::SceneObject& object) { object.setTag("Coin"); });
    TovarnSDKSlim::ResourcesObject burst;
    burst.SetPath("ui/CoinBurst");
    lapline::SceneObject* first = Utils::InstantiateResourcesObject(burst);
    lapline::SceneObject* second = Utils::InstantiateResourcesObject(burst);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The object is named after the last part of its path.
    EXPECT_EQ(first->name(), "CoinBurst");
    EXPECT_EQ(first->tag(), "Coin");

    // Capturing starts here, so the line must come from the unknown path.
    lapline::LogCapture log;
    burst.SetPath("ui/Missing");
    EXPECT_EQ(Utils::InstantiateResourcesObject(burst), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Utils-InstantiateResourcesObject: no resource object at ui/Missing"));
}

TEST(ObjectsTest, QuitApplicationAsksTheEngineToQuit) {
    lapline::World world;
    Utils::QuitApplication();
    // The helper is given no world, yet the request must arrive at the one that is alive.
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace utils_test
