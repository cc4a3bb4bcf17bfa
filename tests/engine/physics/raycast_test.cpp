// Ray casts: the nearest collider, misses, range, triggers, rays from inside, and bad rays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace vantorra::engine {
namespace {

// A plain unit box "near" at z = 5 and a standing trigger capsule "far" (radius 0.5, height 2)
// at z = 10, both on the z axis.
class PhysicsRaycast : public ::testing::Test {
protected:
    // The order matters: "near" gets its collider before "far" and before anything a test adds,
    // which decides ties. Sizes are left at the components' defaults, so the expected distances
    // below depend on those defaults.
    PhysicsRaycast() {
        GameObject* nearObject = world.CreateObject("near");
        nearObject->SetPosition({0, 0, 5});
        nearBox = nearObject->AddComponent<BoxCollider>();
        GameObject* farObject = world.CreateObject("far");
        farObject->SetPosition({0, 0, 10});
        farCapsule = farObject->AddComponent<CapsuleCollider>();
        farCapsule->SetIsTrigger(true);
    }
    World world;
    BoxCollider* nearBox;
    CapsuleCollider* farCapsule;
};

TEST_F(PhysicsRaycast, AnswersTheNearestColliderWithPointAndDistance) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const float inf = Physics::kInfinity;
    const auto all = QueryTriggers::Include;
    // The box's front face is at 5 - 0.5 = 4.5. A range of exactly 4.5 still hits, so the limit is
    // inclusive. From z = 20 the capsule is met at 10.5 after 9.5; with triggers ignored, the box
    // follows at 5.5 after 14.5. A ray starting inside the box passes it over and reaches the
    // capsule at 9.5. The slanted ray drops 3 while moving 3 along z, which makes 3 * sqrt(2) in
    // world units, not 3 lengths of its direction.
    const Case cases[] = {
        {"nearest of two", {0, 0, 0}, {0, 0, 1}, inf, all, "near", 4.5f},
        {"from the other side", {0, 0, 20}, {0, 0, -1}, inf, all, "far", 9.5f},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, all, nullptr, 0},
        {"passing beside", {2, 0, 0}, {0, 0, 1}, inf, all, nullptr, 0},
        {"out of range", {0, 0, 0}, {0, 0, 1}, 4, all, nullptr, 0},
        {"just in range", {0, 0, 0}, {0, 0, 1}, 4.5f, all, "near", 4.5f},
        {"triggers left out", {0, 0, 20}, {0, 0, -1}, inf, QueryTriggers::Ignore, "near", 14.5f},
        {"starting inside the box", {0, 0, 5}, {0, 0, 1}, inf, all, "far", 4.5f},
        {"down onto the capsule's cap", {0, 10, 10}, {0, -1, 0}, inf, all, "far", 9},
        {"into the capsule's side", {-5, 0.3f, 10}, {1, 0, 0}, inf, all, "far", 4.5f},
        {"slanted, unnormalised", {0, 3, 1.5f}, {0, -1, 1}, inf, all, "near", 3 * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = Physics::Raycast(Ray{c.origin, c.direction}, c.maxDistance, c.triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        ASSERT_TRUE(hit->collider);
        EXPECT_EQ(hit->collider->Owner()->Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // Distances are measured along the unit direction, so the raw direction would put the
        // expected point too far out for the slanted ray.
        const Vector3 unit = c.direction.Normalized();
        EXPECT_TRUE(NearlyEqual(hit->point, c.origin + unit * c.distance, 1e-4f));
    }
}

TEST_F(PhysicsRaycast, SeesCollidersWhereTheyStandNowAndOnlyEnabledOnes) {
    farCapsule->Owner()->SetPosition({0, 0, 2});  // no physics step needed
    auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner()->Name(), "far");
    // The capsule at z = 2 with radius 0.5 is met at 1.5, now ahead of the box at 4.5.
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);

    farCapsule->SetEnabled(false);
    // Two ways out of the queries are covered: disabling the component itself and deactivating its
    // object.
    nearBox->Owner()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}));

    farCapsule->SetEnabled(true);
    // This asks one collider directly, with its own range, instead of searching for the nearest.
    hit = farCapsule->Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), farCapsule);
}

TEST_F(PhysicsRaycast, OnATieTheColliderEnabledFirstWins) {
    GameObject* twin = world.CreateObject("twin");
    // The twin has the same place and size as "near", so both are hit at 4.5 and only the order of
    // enabling can decide.
    twin->SetPosition({0, 0, 5});
    twin->AddComponent<BoxCollider>();
    auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner()->Name(), "near");
}

TEST_F(PhysicsRaycast, ABadRayOrRangeHitsNothing) {
    ScopedLogCapture log;
    EXPECT_FALSE(Physics::Raycast(Ray{{1, 2, 3}, {0, 0, 0}}));
    ASSERT_EQ(log.Sink().Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Sink().Texts(LogLevel::Warning)[0].find("no direction"), std::string::npos);
    // A negative or NaN range misses without a warning, as the total at the end of the test shows.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, -1));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, std::nanf("")));

    nearBox->SetSize({0, 1, 1});
    // With the capsule out of the way, the box without width is the only collider the ray could
    // meet.
    farCapsule->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
    // One warning came from the ray without direction, the other from the flat box.
    EXPECT_EQ(log.Sink().Texts(LogLevel::Warning).size(), 2u) << "the flat box is named once";
}

}  // namespace
}  // namespace vantorra::engine
