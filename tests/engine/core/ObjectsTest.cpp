#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace lapline {
namespace {

class Wheel : public Component {
public:
    float grip = 1;
};

class Car : public Component {
public:
    int number = 0;
    Ref<Wheel> frontWheel;   // inside the template
    Ref<SceneObject> track;  // outside it
    std::vector<Ref<Transform>> parts;
};

TEST(References, ReadAsAbsentOnceDestroyed) {
    World world;
    SceneObject& object = world.createObject("car");
    Ref<SceneObject> ref(object);
    Ref<Wheel> wheel(object.addComponent<Wheel>());
    world.destroyImmediate(object);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(wheel);
    EXPECT_TRUE(ref.isSet());
    EXPECT_EQ(world.find("car"), nullptr);
}

// A parent lets go of all its children at once, and the world finds each object by its place,
// also after the places have moved up (a frame collects the dead).
TEST(References, DestroyingTreesLeavesEveryOtherObjectInPlace) {
    World world;
    std::vector<Ref<SceneObject>> parents, children;
    for (int p = 0; p < 3; ++p) {
        SceneObject& parent = world.createObject("parent" + std::to_string(p));
        parents.emplace_back(parent);
        for (int c = 0; c < 4; ++c)
            children.emplace_back(world.createObject("child", parent.transform()));
    }
    world.destroyImmediate(*parents[1]);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(static_cast<bool>(children[static_cast<size_t>(c)]), c / 4 != 1) << c;
    EXPECT_EQ(world.allObjects().size(), 10u);
    world.runFrame(0.02f);
    world.destroyImmediate(*children[9]);
    world.destroyImmediate(*parents[0]);
    EXPECT_EQ(parents[2]->transform().childCount(), 3u);
    EXPECT_EQ(world.allObjects().size(), 4u);
    world.runFrame(0.02f);
    SceneObject& later = world.createObject("later");
    world.destroyImmediate(*parents[2]);
    EXPECT_EQ(world.allObjects(), std::vector<SceneObject*>{&later});
}

TEST(Copies, CopyTheTreeAndRepointInnerReferences) {
    World world;
    SceneObject& track = world.createObject("track");
    SceneObject& original = world.createObject("car");
    SceneObject& wheelObject = world.createObject("wheel");
    wheelObject.transform().setParent(&original.transform());
    wheelObject.transform().setLocalPosition({1, 0, 2});
    auto& wheel = wheelObject.addComponent<Wheel>();
    wheel.grip = 0.7f;
    auto& car = original.addComponent<Car>();
    car.number = 7;
    car.frontWheel = &wheel;
    car.track = &track;
    car.parts = {&original.transform(), &wheelObject.transform()};

    SceneObject& copy = world.instantiate(original, Vec3{10, 0, 0}, Quat::identity());
    Car* copiedCar = copy.getComponent<Car>();
    ASSERT_NE(copiedCar, nullptr);
    EXPECT_EQ(copiedCar->number, 7);
    ASSERT_TRUE(copiedCar->frontWheel);
    EXPECT_NE(copiedCar->frontWheel.get(), &wheel);
    EXPECT_EQ(&copiedCar->frontWheel->sceneObject(), &copy.transform().child(0).sceneObject());
    EXPECT_FLOAT_EQ(copiedCar->frontWheel->grip, 0.7f);
    EXPECT_EQ(copiedCar->track.get(), &track);
    EXPECT_EQ(copiedCar->parts[0].get(), &copy.transform());
    EXPECT_EQ(copiedCar->parts[1].get(), &copy.transform().child(0));
    EXPECT_EQ(copy.transform().child(0).position(), (Vec3{11, 0, 2}));
    // The original is untouched.
    EXPECT_EQ(car.frontWheel.get(), &wheel);
}

TEST(Finding, ByNameTagAndComponentActiveOrNot) {
    World world;
    SceneObject& a = world.createObject("a");
    a.setTag("Player");
    SceneObject& b = world.createObject("b");
    b.setTag("Player");
    b.addComponent<Wheel>();
    SceneObject& hidden = world.createObject("hidden");
    hidden.addComponent<Car>();
    hidden.setActive(false);

    EXPECT_EQ(world.find("a"), &a);
    EXPECT_EQ(world.find("hidden"), nullptr);
    EXPECT_EQ(world.findWithTag("Player"), &a);
    EXPECT_EQ(world.findAllWithTag("Player").size(), 2u);
    EXPECT_NE(world.findComponent<Wheel>(), nullptr);
    EXPECT_EQ(world.findComponent<Car>(), nullptr);
    EXPECT_NE(world.findComponent<Car>(true), nullptr);
}

TEST(Finding, ComponentsInChildrenAndParents) {
    World world;
    SceneObject& root = world.createObject("root");
    SceneObject& child = world.createObject("child");
    child.transform().setParent(&root.transform());
    auto& wheel = child.addComponent<Wheel>();
    EXPECT_EQ(root.getComponentInChildren<Wheel>(), &wheel);
    child.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Wheel>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Wheel>(true), &wheel);
    root.addComponent<Car>();
    EXPECT_NE(child.getComponentInParent<Car>(), nullptr);
}

TEST(Activation, DeactivatingAParentDisablesChildrenOnce) {
    static int disables = 0;
    struct Probe : Component {
        void onDisable() override { ++disables; }
    };
    World world;
    SceneObject& root = world.createObject("root");
    SceneObject& child = world.createObject("child");
    child.transform().setParent(&root.transform());
    child.addComponent<Probe>();
    root.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    child.setActive(false);
    EXPECT_EQ(disables, 1);
}

}  // namespace
}  // namespace lapline
