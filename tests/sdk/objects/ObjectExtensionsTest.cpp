#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "sdk/objects/ObjectExtensions.h"

namespace {

using namespace ObjectExtensions;
using Serialization::member;

struct Vehicle {
    virtual ~Vehicle() = default;
};
struct Car : Vehicle {};
struct Truck : Vehicle {};

class Engine : public lapline::Component {};

TEST(ObjectTypes, IsAIsNotAAndAsFollowTheDynamicType) {
    Car car;
    Vehicle* vehicle = &car;
    const Vehicle* constVehicle = &car;
    Vehicle* none = nullptr;

    EXPECT_TRUE(IsA<Car>(vehicle));
    EXPECT_TRUE(IsA<Vehicle>(&car));
    EXPECT_FALSE(IsA<Truck>(vehicle));
    EXPECT_FALSE(IsA<Car>(none));
    EXPECT_FALSE(IsA<Car>(nullptr));
    EXPECT_TRUE(IsNotA<Car>(none));
    EXPECT_TRUE(IsNotA<Truck>(vehicle));
    EXPECT_FALSE(IsNotA<Car>(vehicle));

    EXPECT_EQ(As<Car>(vehicle), &car);
    EXPECT_EQ(As<Truck>(vehicle), nullptr);
    EXPECT_EQ(As<Car>(none), nullptr);
    const Car* viewed = As<Car>(constVehicle);
    EXPECT_EQ(viewed, &car);

    const auto shared = std::make_shared<Truck>();
    EXPECT_TRUE(IsA<Truck>(shared));
    EXPECT_TRUE(HasValue(shared));
    EXPECT_FALSE(HasValue(std::shared_ptr<Truck>()));
    EXPECT_TRUE(HasValue(vehicle));
    EXPECT_FALSE(HasValue(none));
    EXPECT_FALSE(HasValue(std::optional<int>()));
}

TEST(ObjectTypes, DestroyedEngineObjectsCountAsAbsent) {
    lapline::World world;
    lapline::SceneObject& object = world.createObject("Car");
    Engine& engine = object.addComponent<Engine>();
    const lapline::Ref<lapline::Component> ref(&engine);
    EXPECT_TRUE(IsA<Engine>(ref));
    EXPECT_TRUE(HasValue(ref));
    world.destroyImmediate(engine);
    EXPECT_FALSE(IsA<Engine>(ref));
    EXPECT_TRUE(IsNotA<Engine>(ref));
    EXPECT_FALSE(HasValue(ref));
}

struct Garage {
    std::string owner;
    std::vector<int> slots;
    int visits = 0;  // not in the XML form
    static constexpr auto serialMembers() {
        return std::tuple{member("owner", &Garage::owner), member("slots", &Garage::slots)};
    }
};

TEST(ObjectClone, CopiesWhatTheXmlFormCarries) {
    Garage garage{"Ana \xE2\x80\x94 <1>", {0, 3, 9}, 12};
    Garage copy = Clone(garage);
    EXPECT_EQ(copy.owner, garage.owner);
    EXPECT_EQ(copy.slots, garage.slots);
    EXPECT_EQ(copy.visits, 0);

    copy.slots.push_back(1);
    EXPECT_EQ(garage.slots.size(), 3u) << "the copy is deep";

    const Garage* none = nullptr;
    EXPECT_EQ(Clone(none), std::nullopt);
    EXPECT_EQ(Clone(&garage)->owner, garage.owner);
}

}  // namespace
