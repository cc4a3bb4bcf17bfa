// Transforms: world position and rotation through parents, reparenting, look rotation, siblings.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/World.h"

namespace vantorra::engine {
namespace {

// Builds small object trees and checks local and world values against results worked out by hand.
// A child's world position is its local position scaled, turned and then shifted by the parent,
// and the tests go through that both ways: setting local values and reading world ones, or setting
// world ones and reading local ones. SetParent by default keeps the world position; with false as
// the second argument it keeps the local values.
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
    // The world offset from the parent is (0, 5, 0); the turn about y leaves it alone and the
    // scale of 2 halves it.
    EXPECT_TRUE(NearlyEqual(child->LocalPosition(), {0, 2.5f, 0}));
    EXPECT_TRUE(NearlyEqual(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})),
                            {1, 2, 3}));
}

// World poses are kept between reads: every way of moving an object or any of its parents must
// show in the next read of every descendant, also when the descendant was read in between.
TEST(Transform, AWorldPoseFollowsEveryMoveOfTheObjectAndItsParents) {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* middle = world.CreateObject("middle", root);
    GameObject* leaf = world.CreateObject("leaf", middle);
    GameObject* other = world.CreateObject("other");
    other->SetLocalPosition({0, 100, 0});
    leaf->SetLocalPosition({1, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> move;
        Vector3 leafPosition;
    };
    // The steps build on one another, so their order is part of the expected values. At "root
    // turned" the leaf's offset is (1, 0, 0) doubled, the turn takes +x to -z, and (10, 0, 0) +
    // (0, 0, -2) gives (10, 0, -2). At the last step middle keeps its local turn, which does not
    // show because the leaf's offset lies along y: 100 + 2 = 102.
    const std::vector<Step> steps = {
        {"first read", [] {}, {1, 0, 0}},
        {"root moved", [&] { root->SetLocalPosition({10, 0, 0}); }, {11, 0, 0}},
        {"middle scaled", [&] { middle->SetLocalScale({2, 2, 2}); }, {12, 0, 0}},
        {"root turned", [&] { root->SetLocalEulerAngles({0, 90, 0}); }, {10, 0, -2}},
        {"root placed in world", [&] { root->SetPosition({0, 0, 0}); }, {0, 0, -2}},
        {"middle turned back", [&] { middle->SetRotation(Quaternion::Identity()); }, {2, 0, 0}},
        {"leaf moved", [&] { leaf->SetLocalPosition({0, 1, 0}); }, {0, 2, 0}},
        {"middle under another parent", [&] { middle->SetParent(other, false); },
         {0, 102, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Reading a parent first must not leave the leaf with the parent's old pose.
        (void)middle->Position();
        step.move();
        EXPECT_TRUE(NearlyEqual(leaf->Position(), step.leafPosition))
            << leaf->Position().x << ", " << leaf->Position().y << ", " << leaf->Position().z;
    }
}

TEST(Transform, ReparentingKeepsWorldPositionWhenAsked) {
    World world;
    GameObject* a = world.CreateObject("a");
    a->SetLocalPosition({5, 0, 0});
    GameObject* b = world.CreateObject("b");
    b->SetLocalPosition({1, 1, 1});
    b->SetParent(a);
    EXPECT_TRUE(NearlyEqual(b->Position(), {1, 1, 1}));
    // (1, 1, 1) less the new parent's (5, 0, 0).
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
    // The angle about y is counted from +z towards +x, and (1, 0, 1) lies halfway.
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
}

TEST(Transform, SiblingOrder) {
    World world;
    GameObject* parent = world.CreateObject("p");
    GameObject* first = world.CreateObject("first", parent);
    GameObject* second = world.CreateObject("second", parent);
    GameObject* third = world.CreateObject("third", parent);
    // The order becomes second, third, first.
    first->SetAsLastSibling();
    EXPECT_EQ(parent->Child(0), second);
    EXPECT_EQ(parent->Child(2), first);
    EXPECT_EQ(first->SiblingIndex(), 2);
    third->SetSiblingIndex(0);
    EXPECT_EQ(parent->Child(0), third);
    // An index past the end is brought back to the last place.
    third->SetSiblingIndex(99);
    EXPECT_EQ(third->SiblingIndex(), 2);
}

}  // namespace
}  // namespace vantorra::engine
