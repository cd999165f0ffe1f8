#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace lapline {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, PositiveYawTurnsForwardTowardRight) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    EXPECT_NEAR(Quat::lookRotation(Vec3::right()).eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::lookRotation({-1, 0, 0}).eulerAngles().y, 270.0f, 1e-3f);
}

TEST(Rotation, EulerRoundTripsInZThenXThenYOrder) {
    const Vec3 angles{30, 200, 45};
    const Quat q = Quat::euler(angles);
    const Quat manual = Quat::angleAxis(200, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) *
                        Quat::angleAxis(45, Vec3::forward());
    EXPECT_NEAR(std::fabs(dot(q, manual)), 1.0f, 1e-5f);
    expectNear(q.eulerAngles(), angles, 1e-3f);
}

TEST(Rotation, YawDegreesIsExactlyTheEulerYaw) {
    // Steering reads the yaw alone; it must not drift from the full decomposition.
    const Quat cases[] = {
        Quat::identity(),
        Quat::euler(10, 200, 30),
        Quat::euler(-45, 359.5f, 5),
        Quat::euler(90, 40, 20),
        Quat::euler(-90, 300, 70),
        Quat::lookRotation({0.3f, -0.9f, -0.1f}),
        Quat::euler(0.2f, 180, 0),
        Quat{0.1f, 0.7f, -0.2f, 0.6f},
    };
    for (const Quat& q : cases)
        EXPECT_EQ(q.yawDegrees(), q.eulerAngles().y);
}

TEST(Hierarchy, ReparentingKeepsWorldPlacement) {
    World world;
    Transform& parent = world.createObject("p").transform();
    parent.setPosition({5, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Transform& child = world.createObject("c").transform();
    child.setPosition({5, 0, 4});
    child.setParent(&parent);
    expectNear(child.position(), {5, 0, 4});
    expectNear(child.localPosition(), {-2, 0, 0});
    expectNear(child.lossyScale(), {1, 1, 1});
    expectNear(parent.inverseTransformPoint(parent.transformPoint({1, 2, 3})), {1, 2, 3});
    child.setParent(nullptr);
    expectNear(child.position(), {5, 0, 4});
}

TEST(Hierarchy, FindByNameAndPathInChildOrder) {
    World world;
    Transform& car = world.createObject("car").transform();
    Transform& body = world.createObject("body").transform();
    Transform& wheel = world.createObject("wheel").transform();
    body.setParent(&car);
    wheel.setParent(&body);
    EXPECT_EQ(car.find("body"), &body);
    EXPECT_EQ(car.find("body/wheel"), &wheel);
    EXPECT_EQ(car.find("wheel"), nullptr);  // not a direct child
    EXPECT_EQ(car.find("body/tyre"), nullptr);
}

TEST(Hierarchy, VersionMovesOnWhenReparentedUnderALessChangedParent) {
    World world;
    Transform& a = world.createObject("a").transform();
    Transform& b = world.createObject("b").transform();
    Transform& child = world.createObject("child").transform();
    for (int i = 0; i < 5; ++i)
        a.setLocalPosition({static_cast<float>(i), 0, 0});
    for (int i = 0; i < 4; ++i)
        b.setLocalPosition({0, static_cast<float>(i), 0});
    child.setParent(&a, false);
    const uint64_t underA = child.version();
    child.setParent(&b, false);
    EXPECT_GT(child.version(), underA);
    const uint64_t underB = child.version();
    b.setLocalPosition({0, 9, 0});
    EXPECT_GT(child.version(), underB);
}

// World placements are kept between reads; each change up the chain must still show, to the
// bit, as if worked out afresh.
TEST(Hierarchy, WorldPlacementFollowsEveryChangeUpTheChain) {
    World world;
    Transform& root = world.createObject("root").transform();
    Transform& other = world.createObject("other").transform();
    Transform& middle = world.createObject("middle").transform();
    Transform& leaf = world.createObject("leaf").transform();
    middle.setParent(&root, false);
    leaf.setParent(&middle, false);
    leaf.setLocalPosition({1, 0, 0});
    other.setLocalPosition({0, 0, 7});
    auto expectFresh = [&](Vec3 position, Vec3 forward) {
        expectNear(leaf.position(), position);
        expectNear(leaf.forward(), forward);
        EXPECT_EQ(leaf.position(), middle.transformPoint(leaf.localPosition()));
        EXPECT_EQ(leaf.rotation(),
                  root.localRotation() * middle.localRotation() * leaf.localRotation());
    };
    expectFresh({1, 0, 0}, Vec3::forward());
    expectFresh({1, 0, 0}, Vec3::forward());  // read twice, unchanged
    root.setLocalPosition({0, 3, 0});
    expectFresh({1, 3, 0}, Vec3::forward());
    middle.setLocalEulerAngles({0, 90, 0});
    expectFresh({0, 3, -1}, Vec3::right());
    root.setLocalScale({2, 2, 2});
    expectFresh({0, 3, -2}, Vec3::right());
    middle.setParent(&other, false);
    expectFresh({0, 0, 6}, Vec3::right());
    leaf.setLocalRotation(Quat::euler(0, -90, 0));
    expectFresh({0, 0, 6}, Vec3::forward());
}

TEST(Hierarchy, LookAtFacesTheTarget) {
    World world;
    Transform& t = world.createObject().transform();
    t.setPosition({1, 0, 1});
    t.lookAt(Vec3{1, 0, 11});
    expectNear(t.forward(), Vec3::forward());
    t.lookAt(Vec3{-9, 0, 1});
    expectNear(t.forward(), {-1, 0, 0});
}

}  // namespace
}  // namespace lapline
