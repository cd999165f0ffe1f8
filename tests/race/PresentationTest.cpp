#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "race/DisableAndEnable.h"
#include "race/MusicScript.h"
#include "race/Scrolling_Texture.h"
#include "race/SetPosition.h"
#include "race/SpeedMeter.h"

namespace lapline {
namespace {

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() {
        world.scenes().add(0, "A", [](World& w) { w.createObject("A"); });
        world.scenes().add(1, "B", [](World& w) { w.createObject("B"); });
        world.loadSceneNow(0);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            world.runFrame(0.25f);
    }
    World world;
};

TEST_F(PresentationTest, SpeedMeterLimitsTheValueAndTurnsTheNeedle) {
    SceneObject& needle = world.createObject("Needle");
    auto& meter = world.createObject("Meter").addComponent<SpeedMeter>();
    meter._needle = &needle;
    struct Row {
        float speed, value, angle;
    };
    for (const Row& r : {Row{2, 2, 180}, Row{45, 45, 90}, Row{-5, 0, 0}, Row{120, 90, 180}}) {
        meter.speed = r.speed;
        frames(1);
        EXPECT_NEAR(meter.rotationValue, r.value, 1e-3f);
        const Quat expected = Quat::euler(0, 0, r.angle);
        EXPECT_NEAR(std::fabs(dot(needle.transform().rotation(), expected)), 1.0f, 1e-4f)
            << "speed " << r.speed;
    }
}

TEST_F(PresentationTest, ScrollingTextureFollowsGameTime) {
    SceneObject& o = world.createObject("Water");
    auto& r = o.addComponent<Renderer>();
    o.addComponent<Scrolling_Texture>().tExture_fLoat_sPeed = 2;
    frames(4);
    EXPECT_FLOAT_EQ(r.material().textureOffset("_MainTex").x, world.time().gameTime * 2);
    EXPECT_FLOAT_EQ(r.material().textureOffset("_MainTex").y, 0);
}

TEST_F(PresentationTest, SetPositionFollowsTheWorldPosition) {
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    SceneObject& target = world.createObject("Target");
    target.transform().setParent(&parent.transform(), false);
    target.transform().setLocalPosition({1, 2, 3});
    SceneObject& follower = world.createObject("Follower");
    follower.addComponent<SetPosition>().obj = &target.transform();
    frames(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{11, 2, 3}));
}

TEST_F(PresentationTest, HandOverChainShowsEachObjectForItsDelay) {
    SceneObject& first = world.createObject("First");
    SceneObject& second = world.createObject("Second");
    second.setActive(false);
    auto& a = first.addComponent<DisableAndEnable>();
    a.delay = 1.0f;
    a.nextObject = &second;
    second.addComponent<DisableAndEnable>().delay = 0.5f;  // no next object: just hides
    frames(5);  // it started at 0.25 (its first frame); t = 1.25 is not strictly later
    EXPECT_TRUE(first.activeSelf());
    frames(1);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    frames(3);  // the second started at 1.75, so t = 2.25 is not yet later
    EXPECT_TRUE(second.activeSelf());
    frames(1);
    EXPECT_FALSE(second.activeSelf());
}

TEST_F(PresentationTest, HandOverCountsFromFirstActivationOnly) {
    frames(8);  // t = 2
    SceneObject& late = world.createObject("Late");
    late.addComponent<DisableAndEnable>().delay = 1.0f;
    frames(4);
    EXPECT_TRUE(late.activeSelf());
    late.setActive(false);
    frames(8);
    late.setActive(true);
    frames(1);
    EXPECT_FALSE(late.activeSelf()) << "the delay passed while it was hidden";
}

TEST_F(PresentationTest, MusicSurvivesSceneLoads) {
    SceneObject& music = world.createObject("Music");
    music.setTag("Music");
    music.addComponent<MusicScript>();
    frames(1);
    world.loadScene(1);
    frames(1);
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_EQ(world.findWithTag("Music"), &music);
}

}  // namespace
}  // namespace lapline
