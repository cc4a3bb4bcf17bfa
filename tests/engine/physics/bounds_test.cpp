// World bounds of box and capsule colliders through their parents, and the exact overlap tests
// between capsules and boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace vantorra::engine {
namespace {

// Checks the world bounds of colliders and the exact overlap tests between pairs of them. Box and
// capsule colliders are put into small object trees, and their bounds are compared with values
// worked out from the positions, turns and scales along the chain. The shape returned by
// WorldShape is then held against freshly computed bounds after a series of changes. For the
// overlap tests, Place turns two descriptions into colliders in a new world, and each is asked
// about the other.
TEST(PhysicsBounds, FacesCountAsInsideAndTouchingBoxesIntersect) {
    const Bounds strip = Bounds::FromMinMax({-15, -1, -1}, {15, 1, 1});
    EXPECT_TRUE(strip.Contains({15, 1, -1}));
    EXPECT_FALSE(strip.Contains({15.001f, 0, 0}));
    EXPECT_EQ(strip.Size(), (Vector3{30, 2, 2}));

    // A row of scenery pieces 10 wide against a strip from -15 to 15: the piece centred at 15
    // still covers the strip's right edge, the one at 25 lies outside.
    struct Piece {
        float x;
        bool intersects, holdsLeftEdge, holdsRightEdge;
    };
    // A piece reaches 5 to each side of its centre: at -15 it spans -20 to -10 and holds the left
    // edge, at 5 it lies wholly inside from 0 to 10, at 15 it spans 10 to 20, and at 25 it begins
    // at 20, past the strip's end.
    for (const Piece& p : {Piece{-15, true, true, false}, Piece{5, true, false, false},
                           Piece{15, true, false, true}, Piece{25, false, false, false}}) {
        SCOPED_TRACE(p.x);
        const Bounds piece({p.x, 0, 0}, {10, 2, 2});
        EXPECT_EQ(piece.Intersects(strip), p.intersects);
        EXPECT_EQ(piece.Contains({-15, 0, 0}), p.holdsLeftEdge);
        EXPECT_EQ(piece.Contains({15, 0, 0}), p.holdsRightEdge);
    }
    EXPECT_TRUE(Bounds({20, 0, 0}, {10, 2, 2}).Intersects(strip)) << "touching at x = 15";
}

TEST(PhysicsBounds, BoxBoundsFollowParentPositionRotationAndScale) {
    struct Case {
        const char* name;
        Vector3 parentPosition, parentScale;
        float parentYaw;
        Vector3 localPosition, localScale, center, size;
        // Extents are half sizes, so a box of size 2 has extents of 1.
        Vector3 expectedCenter, expectedExtents;
    };
    // Half a side of 1 turned by 45 degrees reaches cos 45 + sin 45 = 1.414 along both x and z;
    // the height is untouched by a yaw.
    const float r2 = std::sqrt(2.0f);
    // In the first case the child's x of 1 is doubled and added to 10, and the box centre's y of 1
    // is doubled, giving (12, 2, 0); the size (1, 2, 3) doubles and halves again into extents. In
    // the second, y is tripled by the parent: 1 becomes 3, and half of 3 is 1.5. Mirroring moves
    // the centre from 1 to -1, but extents must stay positive.
    const Case cases[] = {
        {"moved and scaled parent",
         {10, 0, 0},
         {2, 2, 2},
         0,
         {1, 0, 0},
         {1, 1, 1},
         {0, 1, 0},
         {1, 2, 3},
         {12, 2, 0},
         {1, 2, 3}},
        {"uneven scale",
         {0, 0, 0},
         {1, 3, 1},
         0,
         {0, 1, 0},
         {2, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0, 3, 0},
         {1, 1.5f, 0.5f}},
        {"turned a quarter: x size lies along z",
         {0, 0, 0},
         {1, 1, 1},
         90,
         {0, 0, 0},
         {2, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0.5f, 0.5f, 1}},
        {"turned an eighth: corners reach out",
         {0, 0, 0},
         {1, 1, 1},
         45,
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {2, 2, 2},
         {0, 0, 0},
         {r2, 1, r2}},
        {"mirrored",
         {0, 0, 0},
         {1, 1, 1},
         0,
         {0, 0, 0},
         {-1, 1, 1},
         {1, 0, 0},
         {2, 2, 2},
         {-1, 0, 0},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* parent = world.CreateObject("parent");
        parent->SetLocalPosition(c.parentPosition);
        parent->SetLocalScale(c.parentScale);
        parent->SetLocalEulerAngles({0, c.parentYaw, 0});
        GameObject* child = world.CreateObject("child", parent);
        child->SetLocalPosition(c.localPosition);
        child->SetLocalScale(c.localScale);
        auto* box = child->AddComponent<BoxCollider>();
        box->SetCenter(c.center);
        box->SetSize(c.size);
        // Asked for right after the setters, with no tick between, so bounds may not depend on a
        // physics step having run.
        const Bounds b = box->Bounds();
        EXPECT_TRUE(NearlyEqual(b.Center(), c.expectedCenter))
            << b.Center().x << " " << b.Center().y;
        EXPECT_TRUE(NearlyEqual(b.Extents(), c.expectedExtents))
            << b.Extents().x << " " << b.Extents().y << " " << b.Extents().z;
    }
}

TEST(PhysicsBounds, CapsuleBoundsFollowAxisAndScale) {
    World world;
    GameObject* object = world.CreateObject("hero");
    object->SetLocalPosition({0, 1, 0});
    object->SetLocalScale({2, 1, 1});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3);
    capsule->SetAxis(CapsuleAxis::X);
    // Along x the height doubles to 6; across it the radius takes the larger other scale (1).
    EXPECT_TRUE(NearlyEqual(capsule->Bounds().Extents(), {3, 0.5f, 0.5f}));
    capsule->SetAxis(CapsuleAxis::Y);
    // Now the radius grows with x to 1, and the height of 3 is shorter than the sphere is wide.
    EXPECT_TRUE(NearlyEqual(capsule->Bounds().Extents(), {1, 1.5f, 1}));
    // A height of 1 is less than the diameter of 2, so the radius decides the extent along the
    // axis as well: 1 rather than 0.5.
    capsule->SetHeight(1);
    EXPECT_TRUE(NearlyEqual(capsule->Bounds().Extents(), {1, 1, 1})) << "a sphere at least";
    EXPECT_TRUE(NearlyEqual(capsule->Bounds().Center(), {0, 1, 0}));
}

// A capsule or box placed at a position with a yaw; capsules stand along `axis`.
struct Volume {
    bool capsule;
    Vector3 position;
    float yaw = 0;
    // The height includes the round ends: with these defaults the core line runs from 0.5 below
    // the centre to 0.5 above it, and the radius adds another 0.5 at each end.
    float radius = 0.5f, height = 2;
    CapsuleAxis axis = CapsuleAxis::Y;
    Vector3 size{1, 1, 1};
};

// Reads only the fields that belong to the chosen kind. The collider sits on an object of the
// given world, so the pointer is good only while that world lives.
Collider* Place(World& world, const Volume& v) {
    GameObject* object = world.CreateObject(v.capsule ? "capsule" : "box");
    object->SetPosition(v.position);
    object->SetLocalEulerAngles({0, v.yaw, 0});
    if (v.capsule) {
        auto* c = object->AddComponent<CapsuleCollider>();
        c->SetRadius(v.radius);
        c->SetHeight(v.height);
        c->SetAxis(v.axis);
        return c;
    }
    auto* b = object->AddComponent<BoxCollider>();
    b->SetSize(v.size);
    return b;
}

// A collider keeps its world shape between physics steps; every move of it or a parent and every
// change of its size must show in the next one (the bounds are worked out afresh each time).
TEST(PhysicsBounds, AKeptShapeFollowsEveryMoveAndResize) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    GameObject* object = world.CreateObject("object", parent);
    auto* capsule = object->AddComponent<CapsuleCollider>();
    // The box is on a child of the capsule's object, so a change of the object or its parent has
    // to reach one collider directly and the other through the tree.
    auto* box = world.CreateObject("box", object)->AddComponent<BoxCollider>();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and are not undone: each starts from the placement and sizes
    // left by those before it. The first changes nothing and compares the shapes as made.
    const std::vector<Step> steps = {
        {"first", [] {}},
        {"parent moved", [&] { parent->SetLocalPosition({5, 0, 0}); }},
        {"parent turned", [&] { parent->SetLocalEulerAngles({0, 0, 90}); }},
        {"object scaled", [&] { object->SetLocalScale({2, 1, 1}); }},
        {"object placed in the world", [&] { object->SetPosition({0, 3, 0}); }},
        {"capsule radius", [&] { capsule->SetRadius(2); }},
        {"capsule height", [&] { capsule->SetHeight(7); }},
        {"capsule centre", [&] { capsule->SetCenter({0, 1, 0}); }},
        {"capsule axis", [&] { capsule->SetAxis(CapsuleAxis::X); }},
        {"object moved, not turned", [&] { object->SetLocalPosition({1, 2, 3}); }},
        {"object turned", [&] { object->SetLocalEulerAngles({0, 45, 0}); }},
        {"box size", [&] { box->SetSize({3, 1, 1}); }},
        {"box centre", [&] { box->SetCenter({1, 1, 1}); }},
        {"object under another parent", [&] { object->SetParent(nullptr, false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ColliderShape kept;
        ASSERT_TRUE(capsule->WorldShape(kept));  // a shape kept before the change
        step.change();
        // The casts give both entries one type, which a braced list in a range loop needs.
        for (const Collider* collider : {static_cast<const Collider*>(capsule),
                                         static_cast<const Collider*>(box)}) {
            ColliderShape shape;
            ASSERT_TRUE(collider->WorldShape(shape));
            // The kept shape and the fresh bounds may be worked out along different paths, so they
            // are compared with a small tolerance.
            EXPECT_TRUE(NearlyEqual(shape.bounds.Min(), collider->Bounds().Min(), 1e-4f));
            EXPECT_TRUE(NearlyEqual(shape.bounds.Max(), collider->Bounds().Max(), 1e-4f));
        }
    }
}

TEST(PhysicsIntersect, ExactTestsBetweenCapsulesAndBoxes) {
    struct Case {
        const char* name;
        Volume a, b;
        bool overlap;
    };
    // Capsules are judged by the distance between core lines against the sum of radii, 1 by
    // default: 0.9 overlaps, 1 touches and counts, 1.1 does not. A standing core ends at y = 0.5,
    // so a lying capsule at 2.1 is 1.6 away and one at 1.4 only 0.9. A unit box turned by 45
    // degrees reaches 0.707: from 1.2 its corner comes to 0.493, inside the other's face at 0.5,
    // from 1.25 only to 0.543. In the last case neither box has a corner inside the other, so
    // testing corners alone would miss it.
    const Case cases[] = {
        {"capsules side by side", {true, {0, 0, 0}}, {true, {0.9f, 0.5f, 0}}, true},
        {"capsules apart", {true, {0, 0, 0}}, {true, {1.1f, 0, 0}}, false},
        {"capsules touching", {true, {0, 0, 0}}, {true, {1, 0, 0}}, true},
        {"lying capsule above a standing one's cap",
         {true, {0, 0, 0}},
         {true, {0, 2.1f, 0}, 0, 0.5f, 4, CapsuleAxis::X},
         false},
        {"lying capsule into a standing one's cap",
         {true, {0, 0, 0}},
         {true, {0, 1.4f, 0}, 0, 0.5f, 4, CapsuleAxis::X},
         true},
        {"capsule beside a box", {true, {1.4f, 0, 0}}, {false, {0, 0, 0}}, false},
        {"capsule into a box's side", {true, {0.9f, 0, 0}}, {false, {0, 0, 0}}, true},
        // Bounds overlap at the corner, the volumes do not: 0.424 from the edge, radius 0.4.
        {"capsule off a box's edge", {true, {0.8f, 0, 0.8f}, 0, 0.4f}, {false, {0, 0, 0}}, false},
        {"capsule on a box's edge", {true, {0.8f, 0, 0.8f}, 0, 0.45f}, {false, {0, 0, 0}}, true},
        {"lying capsule over a box",
         {true, {0, 1.2f, 0}, 0, 0.5f, 4, CapsuleAxis::Z},
         {false, {0, 0, 0}},
         false},
        // Only the middle of the capsule comes near the box; both ends are far off.
        {"lying capsule over a turned box",
         {true, {0, 0.9f, 0}, 0, 0.5f, 8, CapsuleAxis::Z},
         {false, {0, 0, 0}, 30},
         true},
        {"turned box's corner into a box", {false, {1.2f, 0, 0}, 45}, {false, {0, 0, 0}}, true},
        {"turned box's corner short of a box",
         {false, {1.25f, 0, 0}, 45},
         {false, {0, 0, 0}},
         false},
        {"thin box across a big one",
         {false, {0, 0, 0}, 0, 0, 0, CapsuleAxis::Y, {10, 0.1f, 0.1f}},
         {false, {4, 0, 0}, 20},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the colliders of earlier pairs out of it.
        World world;
        Collider* a = Place(world, c.a);
        Collider* b = Place(world, c.b);
        // Asked both ways, since the two may be of different kinds and the answer must not depend
        // on which one is asked.
        EXPECT_EQ(a->Intersects(*b), c.overlap);
        EXPECT_EQ(b->Intersects(*a), c.overlap);
    }
}

}  // namespace
}  // namespace vantorra::engine
