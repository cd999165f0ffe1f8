#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/extensions/TransformExtensions.h"

namespace transform_test {

using namespace TovarnSDKSlim::ExtensionMethods;
using lapline::SceneObject;
using lapline::Vec3;
using lapline::World;

// parent > child > grandchild, all inactive.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        child.transform().setParent(&parent.transform());
        grandchild.transform().setParent(&child.transform());
        for (SceneObject* o : {&parent, &child, &grandchild})
            o->setActive(false);
    }
    World world;
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child");
    SceneObject& grandchild = world.createObject("grandchild");
};

TEST_F(TreeTest, SetActiveRecursivelyFTouchesOneLevelActivateChildrenAll) {
    SetActiveRecursivelyF(parent, true, false);
    EXPECT_FALSE(parent.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(grandchild.activeSelf());
    SetActiveRecursivelyF(parent, true);
    EXPECT_TRUE(parent.activeSelf());
    EXPECT_FALSE(grandchild.activeSelf());

    ActivateChildren(parent, true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    ActivateChildren(parent, false);
    for (SceneObject* o : {&parent, &child, &grandchild})
        EXPECT_FALSE(o->activeSelf());
}

TEST_F(TreeTest, SetLayerRecursivelyByNumberOrName) {
    SetLayerRecursively(parent.transform(), "UI");
    for (SceneObject* o : {&parent, &child, &grandchild})
        EXPECT_EQ(o->layer(), 5);
    SetLayerRecursively(child.transform(), "NoSuchLayer");
    SetLayerRecursively(child.transform(), -1);
    EXPECT_EQ(grandchild.layer(), 5);
    SetLayerRecursively(child.transform(), 0);
    EXPECT_EQ(parent.layer(), 5);
    EXPECT_EQ(grandchild.layer(), 0);
}

TEST_F(TreeTest, ParentingResetAndSetters) {
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& loose = world.createObject("loose");
    loose.transform().setPosition({1, 2, 3});
    SetParent(loose.transform(), &child.transform());
    EXPECT_EQ(loose.transform().parent(), &child.transform());
    EXPECT_EQ(loose.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(loose.transform().lossyScale(), Vec3::one());

    SetX(loose.transform(), 4);
    AddY(loose.transform(), 1);
    SetZ(loose.transform(), 0);
    EXPECT_EQ(loose.transform().position(), (Vec3{4, 3, 0}));
    SetLocalX(loose.transform(), 1);
    AddLocalY(loose.transform(), 0.5f);
    SetLocalScaleZ(loose.transform(), 3);
    EXPECT_FLOAT_EQ(loose.transform().localPosition().x, 1);
    EXPECT_FLOAT_EQ(loose.transform().localPosition().y, 2);
    EXPECT_FLOAT_EQ(loose.transform().localScale().z, 3);
    EXPECT_FLOAT_EQ(loose.transform().position().x, 12);  // 10 + 1 x parent scale 2

    Reset(loose.transform());
    EXPECT_EQ(loose.transform().localPosition(), Vec3::zero());
    EXPECT_EQ(loose.transform().localScale(), Vec3::one());
    EXPECT_EQ(loose.transform().position(), (Vec3{10, 0, 0}));
}

}  // namespace transform_test
