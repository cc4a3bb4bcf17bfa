// Transforms: world position and rotation through parents, reparenting, look rotation, siblings.
#include <gtest/gtest.h>

#include "engine/World.h"

namespace vantorra::engine {
namespace {

TEST(Transform, WorldValuesComposeThroughParents) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateObject("child", parent);
    child->SetLocalPosition({0, 0, 1});
    // Forward (+z) turned 90 degrees about y is +x; doubled by the parent's scale.
    EXPECT_TRUE(NearlyEqual(child->Position(), {12, 0, 0}));
    EXPECT_TRUE(NearlyEqual(child->Forward(), {1, 0, 0}));

    child->SetPosition({10, 5, 0});
    EXPECT_TRUE(NearlyEqual(child->LocalPosition(), {0, 2.5f, 0}));
    EXPECT_TRUE(NearlyEqual(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})),
                            {1, 2, 3}));
}

TEST(Transform, ReparentingKeepsWorldPositionWhenAsked) {
    World world;
    GameObject* a = world.CreateObject("a");
    a->SetLocalPosition({5, 0, 0});
    GameObject* b = world.CreateObject("b");
    b->SetLocalPosition({1, 1, 1});
    b->SetParent(a);
    EXPECT_TRUE(NearlyEqual(b->Position(), {1, 1, 1}));
    EXPECT_TRUE(NearlyEqual(b->LocalPosition(), {-4, 1, 1}));
    b->SetParent(nullptr, false);
    EXPECT_TRUE(NearlyEqual(b->Position(), {-4, 1, 1}));
    a->SetParent(a);  // refused, logged
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    World world;
    GameObject* o = world.CreateObject("o");
    o->SetPosition({1, 0, 1});
    o->LookAt({1, 0, -5});
    EXPECT_TRUE(NearlyEqual(o->Forward(), {0, 0, -1}));
    EXPECT_TRUE(NearlyEqual(o->Up(), {0, 1, 0}));
    const Quaternion q = Quaternion::LookRotation({1, 0, 1});
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
}

TEST(Transform, SiblingOrder) {
    World world;
    GameObject* parent = world.CreateObject("p");
    GameObject* first = world.CreateObject("first", parent);
    GameObject* second = world.CreateObject("second", parent);
    GameObject* third = world.CreateObject("third", parent);
    first->SetAsLastSibling();
    EXPECT_EQ(parent->Child(0), second);
    EXPECT_EQ(parent->Child(2), first);
    EXPECT_EQ(first->SiblingIndex(), 2);
    third->SetSiblingIndex(0);
    EXPECT_EQ(parent->Child(0), third);
    third->SetSiblingIndex(99);
    EXPECT_EQ(third->SiblingIndex(), 2);
}

}  // namespace
}  // namespace vantorra::engine
