#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/extensions/HierarchyExtensions.h"

namespace hierarchy_test {

using namespace TovarnSDKSlim::ExtensionMethods;
using lapline::LogCapture;
using lapline::LogLevel;
using lapline::SceneObject;
using lapline::Transform;
using lapline::World;

class Wheel : public lapline::Component {};

// root
// ├─ A
// │  ├─ A1
// │  │  ├─ Target      (deep in the first branch)
// │  │  └─ X
// │  └─ X              (direct child of A, after A1)
// └─ B
//    └─ Target         (shallower, in the second branch)
class HierarchyTest : public ::testing::Test {
protected:
    SceneObject& add(const std::string& name, SceneObject* parent) {
        SceneObject& o = world.createObject(name);
        if (parent)
            o.transform().setParent(&parent->transform());
        return o;
    }
    void SetUp() override {
        root = &add("root", nullptr);
        a = &add("A", root);
        a1 = &add("A1", a);
        deepTarget = &add("Target", a1);
        deepX = &add("X", a1);
        directX = &add("X", a);
        b = &add("B", root);
        shallowTarget = &add("Target", b);
    }

    LogCapture log;
    World world;
    SceneObject *root, *a, *a1, *deepTarget, *deepX, *directX, *b, *shallowTarget;
};

TEST_F(HierarchyTest, FindDeepChildChecksEachLevelFirstAndTakesTheFirstBranch) {
    EXPECT_EQ(FindDeepChild(&root->transform(), "Target"), &deepTarget->transform());
    EXPECT_EQ(FindDeepChild(&a->transform(), "X"), &directX->transform());
    EXPECT_EQ(FindDeepChild(&root->transform(), "A/A1/X"), &deepX->transform());
    EXPECT_EQ(FindDeepChild(&root->transform(), "root"), nullptr);
    EXPECT_EQ(FindDeepChild(nullptr, "A"), nullptr);
    // Search is plain pre-order, the target included.
    EXPECT_EQ(Search(&a->transform(), "X"), &deepX->transform());
    EXPECT_EQ(Search(&root->transform(), "root"), &root->transform());
    EXPECT_EQ(Search(&root->transform(), "nope"), nullptr);
}

TEST_F(HierarchyTest, TypedFindDeepChildGivesObjectOrComponentOrAnError) {
    Wheel& wheel = shallowTarget->addComponent<Wheel>();
    EXPECT_EQ(FindDeepChild<SceneObject>(&root->transform(), "B"), b);
    EXPECT_EQ(FindDeepChild<Wheel>(&b->transform(), "Target"), &wheel);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(FindDeepChild<Wheel>(&root->transform(), "Target"), nullptr);  // deep one has none
    EXPECT_EQ(FindDeepChild<SceneObject>(&root->transform(), "Nope"), nullptr);
    EXPECT_EQ(log.count("FindDeepChild didn't find: 'Target' on SceneObject: 'root'"), 1u);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "FindDeepChild didn't find: 'Nope' on SceneObject: 'root'"));
}

TEST_F(HierarchyTest, FindParentThatHasChildWalksUpAtMostTheDepth) {
    EXPECT_EQ(FindParentThatHasChild(&a1->transform(), "B"), &root->transform());
    // Depth 1 looks at the start only and returns it either way.
    EXPECT_EQ(FindParentThatHasChild(&a1->transform(), "B", 1), &a1->transform());
    EXPECT_EQ(FindParentThatHasChild(&a1->transform(), "Target", 1), &a1->transform());
    EXPECT_EQ(FindParentThatHasChild(&deepX->transform(), "nope"), &root->transform());
    EXPECT_EQ(FindParentThatHasChild(nullptr, "A"), nullptr);

    // The default depth of 15 covers the start and 14 ancestors.
    std::vector<SceneObject*> chain{&add("top", nullptr)};
    add("Marker", chain.front());
    for (int i = 1; i < 20; ++i)
        chain.push_back(&add("c" + std::to_string(i), chain.back()));
    EXPECT_EQ(FindParentThatHasChild(&chain[19]->transform(), "Marker"), &chain[5]->transform());
    EXPECT_EQ(FindParentThatHasChild(&chain[14]->transform(), "Marker"), &chain[0]->transform());
}

TEST_F(HierarchyTest, FindObjectTakesTheLastMatchInDepthFirstOrder) {
    EXPECT_EQ(FindObject<SceneObject>(*root, "X"), directX);
    EXPECT_EQ(FindObject<SceneObject>(*root, "Target"), shallowTarget);
    directX->setActive(false);
    EXPECT_EQ(FindObject<SceneObject>(*root, "X", false), deepX);
    EXPECT_EQ(FindObject<SceneObject>(*root, "X", true), directX);
    // From a branch, locally or over the whole tree.
    EXPECT_EQ(FindObject<SceneObject>(*b, "X"), nullptr);
    EXPECT_EQ(FindObject<SceneObject>(*b, "X", true, true), directX);
    // The last match decides, even when it lacks the component.
    deepX->addComponent<Wheel>();
    EXPECT_EQ(FindObject<Wheel>(*root, "X"), nullptr);
    EXPECT_NE(FindObject<Wheel>(*a1, "X"), nullptr);
}

TEST_F(HierarchyTest, TagSearchesTakeTheFirstTaggedObject) {
    shallowTarget->setTag("Coin");
    deepX->setTag("Coin");
    Wheel& wheel = deepX->addComponent<Wheel>();
    EXPECT_EQ(FindObjectTag<Wheel>(*root, "Coin"), &wheel);
    EXPECT_EQ(FindObjectTag<SceneObject>(*b, "Coin"), shallowTarget);
    a->setActive(false);
    EXPECT_EQ(FindObjectTag<SceneObject>(*root, "Coin", false), shallowTarget);
    // Globally from anywhere, inactive objects always included.
    SceneObject& elsewhere = add("elsewhere", nullptr);
    EXPECT_EQ(FindObjectTag<Wheel>(elsewhere, "Coin", false, true), &wheel);
    EXPECT_EQ(FindObjectTag<Wheel>(elsewhere, "Nothing", true, true), nullptr);

    a->setActive(true);
    EXPECT_EQ(GetComponenetByTagSafe<Wheel>(wheel, "Coin"), &wheel);
    EXPECT_EQ(GetComponenetsByTagSafe<Wheel>(wheel, "Coin"), std::vector<Wheel*>{&wheel});
    // One entry per tagged object below the receiver, empty ones included.
    Wheel& top = root->addComponent<Wheel>();
    EXPECT_EQ(GetComponenetsInChildrenByTagSafe<Wheel>(top, "Coin"),
              (std::vector<Wheel*>{&wheel, nullptr}));
}

TEST_F(HierarchyTest, ComponentQueriesOverSubtreesAndScenes) {
    Wheel& own = root->addComponent<Wheel>();
    EXPECT_EQ(GetComponentInChildrenNoRoot<Wheel>(root->transform()), nullptr);
    Wheel& second = deepX->addComponent<Wheel>();
    shallowTarget->addComponent<Wheel>();
    EXPECT_EQ(GetComponentInChildrenNoRoot<Wheel>(root->transform()), &second);

    a->setActive(false);
    SceneObject& kept = add("kept", nullptr);
    kept.markPersistent();
    Wheel& persistent = kept.addComponent<Wheel>();
    const auto all = FindObjectsOfTypeAll<Wheel>();
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), &own);
    EXPECT_EQ(all.back(), &persistent);

    EXPECT_EQ(GetSafeComponent<Wheel>(*root), &own);
    EXPECT_EQ(GetSafeComponent<Wheel>(*b), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Expected to find component of type hierarchy_test.Wheel but found "
                             "none B (SceneObject)"));
}

}  // namespace hierarchy_test
