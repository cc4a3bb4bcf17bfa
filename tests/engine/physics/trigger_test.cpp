// Trigger events: enter, stay and exit order as capsules pass, who hears them, and listeners
// that change the scene while being told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace vantorra::engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "step label:Event(other object)" for every trigger event it hears.
struct Listener : Component, TriggerListener {
    Journal* journal = nullptr;
    const int* step = nullptr;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (auto callback = onEnter) callback(other);
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void Note(const char* event, Collider& other) {
        journal->push_back(std::to_string(*step) + " " + Owner()->Name() + ":" + event + "(" +
                           other.Owner()->Name() + ")");
    }
};

// Two capsules of radius 0.5 on the x axis, with a listener each; Step() runs one physics step.
class PhysicsTrigger : public ::testing::Test {
protected:
    CapsuleCollider* AddCapsule(const char* name, float x, bool trigger = true) {
        GameObject* object = world.CreateObject(name);
        object->SetPosition({x, 0, 0});
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2);
        capsule->SetIsTrigger(trigger);
        auto* listener = object->AddComponent<Listener>();
        listener->journal = &journal;
        listener->step = &step;
        return capsule;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ++step;
            world.Tick(0.02f);
        }
    }
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;  // outlives the world
    int step = 0;
    World world;
};

TEST_F(PhysicsTrigger, CapsulesPassingHearEnterStayExitInOrder) {
    CapsuleCollider* a = AddCapsule("A", -3.05f);
    AddCapsule("B", 0);
    a->Owner()->AddComponent<Rigidbody>()->SetVelocity({5, 0, 0});  // 0.1 per step

    Step(20);
    EXPECT_EQ(Take(), Journal{}) << "still apart at x = -1.05";
    Step();
    EXPECT_EQ(Take(), (Journal{"21 A:Enter(B)", "21 B:Enter(A)", "21 A:Stay(B)", "21 B:Stay(A)"}));
    Step(19);
    const Journal stays = Take();
    ASSERT_EQ(stays.size(), 38u);
    EXPECT_EQ(stays.front(), "22 A:Stay(B)");
    EXPECT_EQ(stays.back(), "40 B:Stay(A)");
    Step();
    EXPECT_EQ(Take(), (Journal{"41 A:Exit(B)", "41 B:Exit(A)"}));
    Step(20);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(PhysicsTrigger, ContactTimingFollowsTheTimeScale) {
    CapsuleCollider* a = AddCapsule("A", -3.05f);
    AddCapsule("B", 0);
    a->Owner()->AddComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    world.SetTimeScale(0);
    for (int frame = 0; frame < 100; ++frame) world.Tick(0.02f);
    EXPECT_EQ(Take(), Journal{});

    world.SetTimeScale(2);  // two steps a frame: step 21 falls in frame 11
    int frames = 0;
    while (journal.empty() && frames < 100) {
        ++frames;
        world.Tick(0.02f);
    }
    EXPECT_EQ(frames, 11);
}

// Steps where nothing moves keep the last contacts; a change of size, of the trigger flag or of
// a parent's place must still be seen though no body moved.
TEST_F(PhysicsTrigger, StillCollidersThatChangeAreSeenAtTheNextStep) {
    CapsuleCollider* a = AddCapsule("A", 0);
    CapsuleCollider* b = AddCapsule("B", 1.5f);  // a gap of 0.5
    Step(3);
    EXPECT_EQ(Take(), Journal{});

    a->SetRadius(1);
    Step();
    EXPECT_EQ(Take(), (Journal{"4 A:Enter(B)", "4 B:Enter(A)", "4 A:Stay(B)", "4 B:Stay(A)"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"5 A:Stay(B)", "5 B:Stay(A)"}));

    a->SetIsTrigger(false);
    b->SetIsTrigger(false);
    Step();
    EXPECT_EQ(Take(), (Journal{"6 A:Exit(B)", "6 B:Exit(A)"})) << "no trigger left in the pair";
    b->SetIsTrigger(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"7 A:Enter(B)", "7 B:Enter(A)", "7 A:Stay(B)", "7 B:Stay(A)"}));

    // A collider on a child moves with its parent.
    GameObject* holder = world.CreateObject("holder");
    b->Owner()->SetParent(holder);
    Step();
    Take();
    holder->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"9 A:Exit(B)", "9 B:Exit(A)"}));
    holder->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"10 A:Enter(B)", "10 B:Enter(A)", "10 A:Stay(B)", "10 B:Stay(A)"}));
}

// Steps keep the pairs of colliders that stood still and test only the moved ones again: a
// moved collider must still meet still ones, other moved ones and those it leaves, whether one,
// a few or all of them moved, as a search of every pair at every step would find.
TEST_F(PhysicsTrigger, PairsOfMovedCollidersMatchASearchOfEveryPair) {
    std::vector<CapsuleCollider*> capsules;
    for (int i = 0; i < 16; ++i) {
        capsules.push_back(AddCapsule(("C" + std::to_string(i)).c_str(), 0.5f * i, i % 3 != 0));
    }
    // A volume on a child of C1 that never pairs with C1's own capsule.
    GameObject* child = world.CreateObject("C1 arm");
    child->SetParent(capsules[1]->Owner(), false);
    auto* arm = child->AddComponent<BoxCollider>();
    arm->SetIsTrigger(true);
    auto* armListener = child->AddComponent<Listener>();
    armListener->journal = &journal;
    armListener->step = &step;

    std::vector<Collider*> all(capsules.begin(), capsules.end());
    all.push_back(arm);
    ScopedLogCapture log;  // the capsule without volume is warned of
    auto expected = [&] {
        std::vector<std::string> stays;
        for (Collider* x : all) {
            for (Collider* y : all) {
                if (x == y || x->Owner() == y->Owner() || (!x->IsTrigger() && !y->IsTrigger()))
                    continue;
                if (x->Intersects(*y)) {
                    stays.push_back(x->Owner()->Name() + ":Stay(" + y->Owner()->Name() + ")");
                }
            }
        }
        std::sort(stays.begin(), stays.end());
        return stays;
    };
    for (int s = 1; s <= 60; ++s) {
        SCOPED_TRACE("step " + std::to_string(s + 1));
        const int movers = s % 10 == 0 ? 16 : 1 + s % 3;  // all of them now and then
        for (int m = 0; m < movers; ++m) {
            GameObject* object = capsules[static_cast<size_t>((s * 7 + m * 5) % 16)]->Owner();
            object->SetPosition({0.25f * static_cast<float>((s * 13 + m * 11) % 32), 0, 0});
        }
        if (s == 25) capsules[4]->SetIsTrigger(!capsules[4]->IsTrigger());
        if (s == 40) capsules[9]->SetRadius(1.5f);
        if (s == 45) capsules[2]->SetRadius(0);  // leaves every pair until it has a size again
        if (s == 50) capsules[2]->SetRadius(0.5f);
        Step();
        std::vector<std::string> heard;
        for (const std::string& line : Take()) {
            const auto at = line.find(' ');
            if (line.find(":Stay(") != std::string::npos) heard.push_back(line.substr(at + 1));
        }
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, expected());
    }
}

TEST_F(PhysicsTrigger, APairNeedsATriggerAndThenBothSidesHear) {
    AddCapsule("solid", 0, false);
    AddCapsule("other solid", 0.5f, false);
    Step();
    EXPECT_EQ(Take(), Journal{}) << "two plain colliders report nothing";

    GameObject* zone = world.CreateObject("zone");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* listener = zone->AddComponent<Listener>();
    listener->journal = &journal;
    listener->step = &step;
    Step();
    EXPECT_EQ(Take(), (Journal{"2 solid:Enter(zone)", "2 zone:Enter(solid)", "2 solid:Stay(zone)",
                               "2 zone:Stay(solid)", "2 other solid:Enter(zone)",
                               "2 zone:Enter(other solid)", "2 other solid:Stay(zone)",
                               "2 zone:Stay(other solid)"}));
}

TEST_F(PhysicsTrigger, DisabledListenersAndCollidersOfOneObjectHearNothing) {
    CapsuleCollider* a = AddCapsule("A", 0);
    a->Owner()->AddComponent<BoxCollider>()->SetIsTrigger(true);
    a->Owner()->GetComponent<Listener>()->SetEnabled(false);
    AddCapsule("B", 0.5f);
    // Two volumes of one object, far from the others, never make a pair.
    AddCapsule("C", 10)->Owner()->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"1 B:Enter(A)", "1 B:Stay(A)", "1 B:Enter(A)", "1 B:Stay(A)"}))
        << "B overlaps both of A's colliders; A's listener is disabled";
}

TEST_F(PhysicsTrigger, AColliderLeavingWhileOverlappingEndsItsPairsSilently) {
    CapsuleCollider* a = AddCapsule("A", 0);
    CapsuleCollider* b = AddCapsule("B", 0.5f);
    Step();
    Take();
    a->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), Journal{});
    a->SetEnabled(true);  // back as a new contact, and now enabled after B, so B hears first
    Step();
    EXPECT_EQ(Take(), (Journal{"3 B:Enter(A)", "3 A:Enter(B)", "3 B:Stay(A)", "3 A:Stay(B)"}));

    world.DestroyImmediate(b->Owner());
    Step(2);
    EXPECT_EQ(Take(), Journal{});
    ASSERT_NE(PhysicsWorld::Find(world), nullptr);
    EXPECT_EQ(PhysicsWorld::Find(world)->ContactCount(), 0u);
}

TEST_F(PhysicsTrigger, AListenerDestroyingThePairOnEnterStopsFurtherNews) {
    CapsuleCollider* a = AddCapsule("A", 0);
    AddCapsule("B", 0.5f);
    AddCapsule("C", -0.6f);  // touches A only
    // A removes B's collider at once: nobody hears of A and B again, and A still hears of C.
    a->Owner()->GetComponent<Listener>()->onEnter = [&](Collider& other) {
        if (other.Owner()->Name() == "B") world.DestroyImmediate(&other);
    };
    Step(2);
    EXPECT_EQ(Take(), (Journal{"1 A:Enter(B)", "1 A:Enter(C)", "1 C:Enter(A)", "1 A:Stay(C)",
                               "1 C:Stay(A)", "2 A:Stay(C)", "2 C:Stay(A)"}));
}

TEST_F(PhysicsTrigger, AColliderWithoutVolumeIsLeftOutWithOneWarning) {
    ScopedLogCapture log;
    CapsuleCollider* flat = AddCapsule("flat", 0);
    flat->SetRadius(0);
    AddCapsule("B", 0.2f);
    Step(3);
    EXPECT_EQ(Take(), Journal{});
    const auto warnings = log.Sink().Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("CapsuleCollider on \"flat\" has no volume"), std::string::npos)
        << warnings[0];
}

}  // namespace
}  // namespace vantorra::engine
