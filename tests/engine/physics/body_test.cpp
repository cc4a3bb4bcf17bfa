// Bodies moved by velocity every physics step: time scales, a velocity set in FixedUpdate,
// kinematic bodies and queued moves.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vantorra::engine {
namespace {

// Drives rigid bodies through world ticks and checks where they end up. In a physics step
// FixedUpdate hooks run first, then bodies move by velocity times the step's time; a kinematic
// body takes its queued MovePosition and MoveRotation instead. The physics of a world exists while
// some enabled body is on an active object, and PhysicsWorld::Find returns null once the last has
// gone.
TEST(PhysicsBody, MovesByVelocityFollowingTheTimeScale) {
    struct Case {
        float timeScale;
        Vector3 expected;  // after ten frames of 0.1 s with velocity (2, 0, -1)
    };
    for (const Case& c : {Case{1, {2, 0, -1}}, Case{2, {4, 0, -2}}, Case{0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.timeScale);
        World world;
        world.SetTimeScale(c.timeScale);
        auto* body = world.CreateObject("body")->AddComponent<Rigidbody>();
        body->SetVelocity({2, 0, -1});
        // One second of ticks: at scale 2 that is two seconds of game time, so velocity (2, 0, -1)
        // leads to (4, 0, -2). The tolerance takes up the rounding of the many steps added
        // together.
        for (int frame = 0; frame < 10; ++frame) world.Tick(0.1f);
        EXPECT_TRUE(NearlyEqual(body->Position(), c.expected, 1e-4f)) << body->Position().x;
    }
}

// Sets its body's velocity at the first physics step, as a mover does.
struct Launcher : Component {
    Vector3 velocity;
    void FixedUpdate() override {
        if (auto* body = Owner()->GetComponent<Rigidbody>()) body->SetVelocity(velocity);
    }
};

TEST(PhysicsBody, VelocitySetInFixedUpdateMovesInThatSameStep) {
    World world;
    GameObject* object = world.CreateObject("mover");
    object->AddComponent<Rigidbody>();
    object->AddComponent<Launcher>()->velocity = {0, 0, 5};
    world.Tick(0.02f);  // exactly one step
    // 5 a second for 0.02 s is 0.1. Had the body moved before FixedUpdate ran, it would still be
    // at zero.
    EXPECT_TRUE(NearlyEqual(object->Position(), {0, 0, 0.1f}));
}

TEST(PhysicsBody, KinematicBodyIgnoresVelocityButTakesQueuedMoves) {
    World world;
    auto* body = world.CreateObject("platform")->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetVelocity({10, 0, 0});
    world.Tick(0.1f);
    EXPECT_EQ(body->Position(), Vector3::Zero());

    body->MovePosition({1, 2, 3});
    // A yaw of 90 degrees turns forward from +z to +x.
    body->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(body->Position(), Vector3::Zero());  // not before the next step
    world.Tick(0.02f);
    EXPECT_TRUE(NearlyEqual(body->Position(), {1, 2, 3}));
    EXPECT_TRUE(NearlyEqual(body->Owner()->Forward(), {1, 0, 0}));

    // Still bodies are passed over by the step; one queued move alone must still be taken.
    body->SetVelocity(Vector3::Zero());
    body->MovePosition({4, 0, 0});
    world.Tick(0.02f);
    EXPECT_TRUE(NearlyEqual(body->Position(), {4, 0, 0}));
    body->MoveRotation(Quaternion::Euler(0, 0, 0));
    world.Tick(0.02f);
    EXPECT_TRUE(NearlyEqual(body->Owner()->Forward(), {0, 0, 1}));
}

TEST(PhysicsBody, OnlyEnabledBodiesOnActiveObjectsMoveAndThePhysicsGoesWithTheLast) {
    World world;
    auto* disabled = world.CreateObject("disabled")->AddComponent<Rigidbody>();
    GameObject* hidden = world.CreateObject("hidden");
    auto* inactive = hidden->AddComponent<Rigidbody>();
    for (auto* body : {disabled, inactive}) body->SetVelocity({1, 0, 0});
    // One body is switched off itself, the other through its object; either is enough to take it
    // out, so no physics is left.
    disabled->SetEnabled(false);
    hidden->SetActive(false);
    world.Tick(0.1f);
    EXPECT_EQ(disabled->Position(), Vector3::Zero());
    EXPECT_EQ(inactive->Position(), Vector3::Zero());
    EXPECT_EQ(PhysicsWorld::Find(world), nullptr);

    hidden->SetActive(true);
    ASSERT_NE(PhysicsWorld::Find(world), nullptr);
    world.Tick(0.1f);
    // The velocity set before the object was hidden is kept: 1 x 0.1 s.
    EXPECT_TRUE(NearlyEqual(inactive->Position(), {0.1f, 0, 0}));
    world.Destroy(hidden);
    // Destroy waits for the end of a frame, so a tick is needed, however short.
    world.Tick(0.01f);
    EXPECT_EQ(PhysicsWorld::Find(world), nullptr);
}

TEST(PhysicsBody, EachWorldHasItsOwnPhysics) {
    World first;
    auto* a = first.CreateObject("a")->AddComponent<Rigidbody>();
    a->SetVelocity({1, 0, 0});
    {
        // The block ends this world while the first lives on. Body a must stay put while the
        // second world ticks and must still move after it is gone.
        World second;
        auto* b = second.CreateObject("b")->AddComponent<Rigidbody>();
        b->SetVelocity({1, 0, 0});
        second.Tick(0.1f);
        EXPECT_TRUE(NearlyEqual(b->Position(), {0.1f, 0, 0}));
        EXPECT_EQ(a->Position(), Vector3::Zero());
        EXPECT_NE(PhysicsWorld::Find(first), PhysicsWorld::Find(second));
    }
    first.Tick(0.1f);  // the second world's physics went with it
    EXPECT_TRUE(NearlyEqual(a->Position(), {0.1f, 0, 0}));
}

}  // namespace
}  // namespace vantorra::engine
