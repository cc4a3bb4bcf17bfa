// PhysicsWorld: one per World, made when its first body or collider is enabled and gone when the
// last one is disabled. It runs on the world's physics-step hook (after every component's
// FixedUpdate) and does, per step of 0.02 s of game time:
//   1. bodies, in the order they were enabled: a pending MovePosition / MoveRotation is applied,
//      then a non-kinematic body moves by velocity * 0.02
//   2. every collider's world shape is taken as its object now stands
//   3. overlaps: every pair of colliders on different objects, at least one a trigger, that
//      overlap now (touching counts)
//   4. events: first OnTriggerExit for each pair that overlapped at the last step and no longer
//      does; then for each overlapping pair OnTriggerEnter when it is new, then OnTriggerStay.
//      Pairs go in the order their colliders were enabled; within a pair the earlier-enabled
//      collider's object hears first. Each side's object hears it with the other collider.
// Worked example: capsules A (radius 0.5, at x = -3.05, moving +5 units/s) and B (radius 0.5, at
// x = 0, still). A moves 0.1 per step and touches B once the gap is 1.0 or less: at step 21
// (x = -0.95) both objects hear Enter then Stay, at steps 22 to 40 Stay, and at step 41
// (x = 1.05) Exit. At time scale 2 the same happens in half the frames; at 0 nothing happens.
// A collider that is disabled or destroyed while overlapping leaves its pairs silently: the
// other side hears no Exit, since the collider it would be told about is gone. Components hear
// events only while enabled on an active object.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace vantorra::engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class TriggerListener;
class World;

class PhysicsWorld {
public:
    // The world's physics, or nullptr while it holds no enabled body or collider.
    static PhysicsWorld* Find(const World& world);

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // `ray` must have a unit direction (Physics::Raycast sees to it).
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      QueryTriggers triggers) const;

    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    // Pairs that overlapped at the last step.
    size_t ContactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    static constexpr unsigned kNoEntry = ~0u;
    struct Contact {
        unsigned idA, idB;  // idA < idB: the order the two were enabled
        Ref<Collider> a, b;
        unsigned entryA = kNoEntry, entryB = kNoEntry;  // in entries_, for this step's pairs
        auto Key() const { return (static_cast<unsigned long long>(idA) << 32) | idB; }
    };

    explicit PhysicsWorld(World& world);
    static PhysicsWorld& Acquire(World& world);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void ReleaseIfEmpty();

    using TriggerHook = void (TriggerListener::*)(Collider&);
    using Listening = Collider::Listener;
    static void CollectListeners(const Collider& collider, std::vector<Listening>& out);
    void Tell(const Contact& contact, bool toA, TriggerHook hook);
    void Step();
    // False when the contacts are the last step's.
    bool FindContacts(std::vector<Contact>& out);
    // The pair of two entries, when they overlap and one of them is a trigger.
    std::optional<Contact> Pair(unsigned first, unsigned second);
    bool Holds(const Contact& contact) const;

    World& world_;
    int hookId_ = 0;
    unsigned nextId_ = 1;
    bool stepping_ = false;
    std::vector<Collider*> colliders_;  // in enable order; each removes itself when disabled
    std::vector<Rigidbody*> bodies_;
    std::vector<Contact> contacts_;  // sorted by Key()

public:
    struct Entry;  // a collider as this step sees it (PhysicsWorld.cpp)

private:
    // Scratch space kept between steps so a step allocates nothing once warmed up.
    std::vector<Entry> entries_;
    // Whether found_ still holds the contacts worked out from entries_: with
    // the same colliders, none rebuilt and none turned to or from a trigger, the contacts are the
    // same and the search is skipped (most steps of a battle, where everyone stands waiting).
    // With the same colliders and only some rebuilt, the pairs of the others are kept and only
    // the rebuilt ones are tested against the rest (a step where one character walks).
    std::vector<Contact> lastFound_;  // the search before, while the next one is built
    bool foundKnown_ = false;
    // What the entries were taken at: while no collider has come or gone, the world has seen no
    // pose change and no collider an edit, the entries and contacts of the last step stand as
    // they are, and not even the colliders need asking.
    bool collidersChanged_ = true;
    uint64_t posesSeen_ = 0;
    uint64_t editsSeen_ = 0;
    unsigned steps_ = 0;              // stamps the per-step listener lookups of the entries
    std::vector<unsigned> rebuilt_;   // entries whose shape or trigger flag changed this step
    std::vector<char> rebuiltMarks_;  // per entry: 0 kept, 1 rebuilt, 2 rebuilt and paired
    std::vector<unsigned> order_;
    std::vector<Contact> found_;
    std::vector<Contact> previous_;
    std::vector<Listening> listeners_;       // this step's, per object as first needed
    std::vector<Listening> looseListeners_;  // for pairs that ended
};

}  // namespace vantorra::engine
