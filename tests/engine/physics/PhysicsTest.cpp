#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace lapline {
namespace {

// Writes every contact call as "<event> <other object>".
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    Contact last;

protected:
    void onTriggerEnter(const Contact& c) override { note("trigger-enter", c); }
    void onTriggerExit(const Contact& c) override { note("trigger-exit", c); }
    void onCollisionContact(const Contact& c) override { note("contact", c); }
    void onCollisionEnd(const Contact& c) override { note("end", c); }

private:
    void note(const std::string& what, const Contact& c) {
        events.push_back(what + " " + c.other->name());
        last = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.runFrame(Time::kPhysicsStep);
    }

    SceneObject& staticBox(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    SceneObject& dynamicBox(const std::string& name, Vec3 position) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<RigidBody>().setMass(2);
        o.addComponent<BoxCollider>();
        return o;
    }

    World world;
    Physics& physics = world.addSystem<Physics>();
};

TEST_F(PhysicsTest, CollisionBeginAndEndReachBothSidesOnce) {
    SceneObject& ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.setTag("Fence");
    auto& groundLog = ground.addComponent<ContactLog>();
    SceneObject& box = dynamicBox("Box", {0, 2, 0});
    auto& boxLog = box.addComponent<ContactLog>();

    step(100);  // falls, lands and comes to rest
    EXPECT_EQ(boxLog.events, std::vector<std::string>{"contact Ground"});
    EXPECT_EQ(groundLog.events, std::vector<std::string>{"contact Box"});
    EXPECT_EQ(boxLog.last.other->tag(), "Fence");
    EXPECT_EQ(boxLog.last.otherCollider, ground.getComponent<BoxCollider>());
    EXPECT_GT(boxLog.last.normal.y, 0.9f);  // pushes the box up, away from the ground
    EXPECT_LT(groundLog.last.normal.y, -0.9f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    box.transform().setPosition({0, 5, 0});  // game code lifts it off
    step();
    EXPECT_EQ(boxLog.events, (std::vector<std::string>{"contact Ground", "end Ground"}));
    EXPECT_EQ(groundLog.events, (std::vector<std::string>{"contact Box", "end Box"}));
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndTheBodyOnce) {
    auto& groundLog = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}).addComponent<ContactLog>();
    SceneObject& car = world.createObject("Car");
    car.transform().setPosition({0, 2, 0});
    car.addComponent<RigidBody>().setMass(100);
    auto& carLog = car.addComponent<ContactLog>();
    SceneObject* parts[2];
    for (int i = 0; i < 2; ++i) {
        parts[i] = &world.createObject("Part" + std::to_string(i));
        parts[i]->transform().setParent(&car.transform());
        parts[i]->transform().setLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
        parts[i]->addComponent<BoxCollider>();
    }
    auto& partLog = parts[0]->addComponent<ContactLog>();

    step(100);
    // Both parts rest on the ground; the body hears of the ground once.
    EXPECT_EQ(carLog.events, std::vector<std::string>{"contact Ground"});
    EXPECT_EQ(partLog.events, std::vector<std::string>{"contact Ground"});
    EXPECT_EQ(groundLog.events, (std::vector<std::string>{"contact Part0", "contact Part1"}));
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(parts[1]->transform().position().x, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, TriggerReportsEntryAndExitAndPushesNothing) {
    SceneObject& line = staticBox("FinishLine", {0, 0, 10}, {10, 4, 1});
    line.getComponent<BoxCollider>()->setTrigger(true);
    auto& lineLog = line.addComponent<ContactLog>();
    SceneObject& car = dynamicBox("Car", {0, 0, 0});
    car.getComponent<RigidBody>()->setUseGravity(false);
    car.getComponent<RigidBody>()->setVelocity({0, 0, 10});
    auto& carLog = car.addComponent<ContactLog>();

    step(80);  // 1.6 s at 10 m/s, through the line
    EXPECT_EQ(carLog.events,
              (std::vector<std::string>{"trigger-enter FinishLine", "trigger-exit FinishLine"}));
    EXPECT_EQ(lineLog.events, (std::vector<std::string>{"trigger-enter Car", "trigger-exit Car"}));
    EXPECT_NEAR(car.getComponent<RigidBody>()->velocity().z, 10.0f, 1e-3f);
    EXPECT_NEAR(car.transform().position().z, 16.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByGameCodeEntersStaticTriggers) {
    SceneObject& zone = staticBox("DeadZone", {0, 0, 5}, {4, 4, 4});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    SceneObject& lift = dynamicBox("Lift", {0, 0, 0});
    lift.getComponent<RigidBody>()->setKinematic(true);
    auto& liftLog = lift.addComponent<ContactLog>();
    for (int i = 1; i <= 10; ++i) {
        lift.transform().setPosition({0, 0, static_cast<float>(i)});
        step();
    }
    EXPECT_EQ(liftLog.events,
              (std::vector<std::string>{"trigger-enter DeadZone", "trigger-exit DeadZone"}));
    EXPECT_NEAR(lift.transform().position().z, 10, 1e-5f);  // nothing moves it but us
}

TEST_F(PhysicsTest, TransformsFollowBodiesAndGameMovesTeleportBodies) {
    SceneObject& box = dynamicBox("Box", {0, 10, 0});
    auto& body = *box.getComponent<RigidBody>();
    step(50);  // one second of free fall
    EXPECT_NEAR(box.transform().position().y, 10 - 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(body.velocity().y, -9.81f, 0.05f);

    const float vy = body.velocity().y;
    box.transform().setPosition({5, 100, 0});
    step();
    EXPECT_NEAR(box.transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(box.transform().position().y, 100 + (vy - 9.81f * 0.02f) * 0.02f, 1e-3f);
    EXPECT_LT(body.velocity().y, vy);  // teleported with its velocity kept
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThrough) {
    staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}).setLayer(8);
    SceneObject& ghost = dynamicBox("Ghost", {0, 1, 0});
    ghost.setLayer(9);
    SceneObject& solid = dynamicBox("Solid", {3, 1, 0});
    physics.setLayersCollide(8, 9, false);
    EXPECT_FALSE(physics.layersCollide(9, 8));
    step(50);
    EXPECT_LT(ghost.transform().position().y, -2);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, RaycastsFindTheClosestColliderByLayer) {
    SceneObject& ground = world.createObject("Ground");
    ground.addComponent<PlaneCollider>();
    SceneObject& box = staticBox("Box", {0, 1, 0}, {1, 1, 1});
    box.setLayer(3);
    dynamicBox("Body", {0, 5, 0}).getComponent<RigidBody>()->setUseGravity(false);
    step();  // the layer change counts from here

    auto hit = physics.raycast({0, 10, 0}, {0, -1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Body");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-2f);
    ASSERT_TRUE(hit->body);

    hit = physics.raycastTrack({0, 10, 0}, {0, -1, 0}, 50);  // bodies are not track
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Box");
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    hit = physics.raycastTrack({0, 10, 0}, {0, -1, 0}, 50, kAllLayers & ~(1u << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground.getComponent<PlaneCollider>());
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, 1, 0}, 50));
}

TEST_F(PhysicsTest, RoundShapesHaveTheirSize) {
    SceneObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 0, 0});
    ball.transform().setLocalScale({2, 2, 2});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    SceneObject& post = world.createObject("Post");
    post.transform().setPosition({5, 0, 0});
    auto& capsule = post.addComponent<CapsuleCollider>();
    capsule.setRadius(0.25f);
    capsule.setHeight(3);
    capsule.setCenter({0, 1.5f, 0});
    step();
    auto top = [&](float x) { return physics.raycastTrack({x, 10, 0}, {0, -1, 0}, 20)->point.y; };
    EXPECT_NEAR(top(0), 1.0f, 1e-3f);
    EXPECT_NEAR(top(5), 3.0f, 1e-3f);
    auto side = physics.raycastTrack({5, 1, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.z, -0.25f, 5e-3f);  // Bullet's convex ray test is this close
}

TEST_F(PhysicsTest, TriangleMeshGroundIsExact) {
    SceneObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0, 2, 0});
    ground.addComponent<MeshCollider>().setMesh(
        {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2});
    SceneObject& box = dynamicBox("Box", {10, 4, 10});
    step(100);
    EXPECT_NEAR(box.transform().position().y, 2.5f, 0.02f);
    auto hit = physics.raycastTrack({-20, 10, 33}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, ColliderLeavingEndsItsPairs) {
    SceneObject& ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& a = dynamicBox("A", {0, 0.5f, 0});
    SceneObject& b = dynamicBox("B", {3, 0.5f, 0});
    auto& aLog = a.addComponent<ContactLog>();
    auto& groundLog = ground.addComponent<ContactLog>();
    step(5);
    ASSERT_EQ(groundLog.events, (std::vector<std::string>{"contact A", "contact B"}));

    a.getComponent<BoxCollider>()->setEnabled(false);  // A falls through from now on
    world.destroy(b);
    step();
    EXPECT_EQ(groundLog.events, (std::vector<std::string>{"contact A", "contact B", "end A"}));
    EXPECT_EQ(aLog.events, (std::vector<std::string>{"contact Ground", "end Ground"}));
    EXPECT_EQ(physics.colliderCount(), 1);
    EXPECT_EQ(physics.bodyCount(), 1);
    step(20);
    EXPECT_LT(a.transform().position().y, 0);
}

TEST_F(PhysicsTest, BodyAddedAfterItsCollidersTakesThemOver) {
    staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& box = staticBox("Box", {0, 3, 0}, {1, 1, 1});
    step(5);
    EXPECT_NEAR(box.transform().position().y, 3, 1e-5f);  // a static collider stays put
    box.addComponent<RigidBody>();
    step(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    box.getComponent<RigidBody>()->setEnabled(false);
    box.transform().setPosition({0, 0.5f, 5});  // static again: moved by game code
    auto hit = physics.raycastTrack({0, 10, 5}, {0, -1, 0}, 20);
    EXPECT_FALSE(hit && hit->object == &box);  // moves count from the next step
    step();
    hit = physics.raycastTrack({0, 10, 5}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &box);
}

TEST_F(PhysicsTest, StaticOnlyShapeUnderABodyIsLeftOutWithAnError) {
    LogCapture log;
    SceneObject& o = world.createObject("Odd");
    o.addComponent<RigidBody>();
    o.addComponent<PlaneCollider>();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "PlaneCollider on Odd can only be static, but it has a "
                             "rigid body above it: it is left out"));
    SceneObject& m = world.createObject("BadMesh");
    m.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7});
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "MeshCollider on BadMesh: left out 1 triangles with "
                             "indices past the 3 vertices"));
    step();
    EXPECT_TRUE(physics.raycastTrack({0.2f, 1, 0.2f}, {0, -1, 0}, 2));
}

}  // namespace
}  // namespace lapline
