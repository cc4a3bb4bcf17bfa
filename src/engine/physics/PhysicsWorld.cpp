// The per-world physics step: bodies, contacts and trigger events (order in PhysicsWorld.h).
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/TriggerListener.h"

namespace vantorra::engine {

struct PhysicsWorld::Entry {
    const ColliderShape* shape;  // the collider's own, unchanged until the listeners hear
    Collider* collider;
    const GameObject* owner;
    unsigned id;
    uint64_t shapeBuilds;
    bool trigger;
    Vector3 min, max;            // of the bounds, kept for the many pair checks
    float low = 0, high = 0;     // extent along the sweep axis
    unsigned listenersStep = 0;  // the step whose listeners_ holds this object's, if any
    size_t listenersFrom = 0, listenersTo = 0;  // in listeners_
};

namespace {
// Few worlds exist at once (one in the game, one per test), so a list does.
std::vector<std::pair<const World*, std::unique_ptr<PhysicsWorld>>>& Registry() {
    static std::vector<std::pair<const World*, std::unique_ptr<PhysicsWorld>>> registry;
    return registry;
}
}  // namespace

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    for (auto& [owner, physics] : Registry()) {
        if (owner == &world) return physics.get();
    }
    return nullptr;
}

PhysicsWorld& PhysicsWorld::Acquire(World& world) {
    if (PhysicsWorld* found = Find(world)) return *found;
    Registry().emplace_back(&world, std::unique_ptr<PhysicsWorld>(new PhysicsWorld(world)));
    return *Registry().back().second;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    hookId_ = world_.AddHook(World::Hook::PhysicsStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveHook(hookId_);
}

void PhysicsWorld::ReleaseIfEmpty() {
    if (stepping_ || !colliders_.empty() || !bodies_.empty()) return;
    auto& registry = Registry();
    std::erase_if(registry, [this](const auto& entry) { return entry.second.get() == this; });
    // `this` is gone from here on.
}

void PhysicsWorld::Add(Collider& collider) {
    collidersChanged_ = true;
    collider.registeredId_ = nextId_++;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.registeredId_ == 0) return;
    const unsigned id = collider.registeredId_;
    collider.registeredId_ = 0;
    collidersChanged_ = true;
    std::erase(colliders_, &collider);
    std::erase_if(contacts_, [id](const Contact& c) { return c.idA == id || c.idB == id; });
    ReleaseIfEmpty();
}

void PhysicsWorld::Add(Rigidbody& body) {
    body.registeredId_ = nextId_++;
    bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.registeredId_ == 0) return;
    body.registeredId_ = 0;
    std::erase(bodies_, &body);
    ReleaseIfEmpty();
}

bool PhysicsWorld::Holds(const Contact& contact) const {
    const Collider* a = contact.a.Get();
    const Collider* b = contact.b.Get();
    return a != nullptr && b != nullptr && a->registeredId_ == contact.idA &&
           b->registeredId_ == contact.idB;
}

namespace {
// The cheap part of the pair test, before any shape is looked at.
bool MayPair(const PhysicsWorld::Entry& s, const PhysicsWorld::Entry& t) {
    if ((!s.trigger && !t.trigger) || s.owner == t.owner) return false;
    return !(s.min.x > t.max.x || s.max.x < t.min.x || s.min.y > t.max.y || s.max.y < t.min.y ||
             s.min.z > t.max.z || s.max.z < t.min.z);
}
}  // namespace

std::optional<PhysicsWorld::Contact> PhysicsWorld::Pair(unsigned first, unsigned second) {
    const Entry& s = entries_[first];
    const Entry& t = entries_[second];
    if (!MayPair(s, t) || !ShapesOverlap(*s.shape, *t.shape)) return std::nullopt;
    if (t.id < s.id) std::swap(first, second);
    Contact contact{entries_[first].id, entries_[second].id, {}, {}, first, second};
    // A pair that met at the last search too hands its handles on: moving them costs none of the
    // reference counting that making them anew does.
    const auto old =
        std::lower_bound(lastFound_.begin(), lastFound_.end(), contact.Key(),
                         [](const Contact& c, unsigned long long key) { return c.Key() < key; });
    if (old != lastFound_.end() && old->Key() == contact.Key() &&
        old->a.Get() == entries_[first].collider && old->b.Get() == entries_[second].collider) {
        contact.a = std::move(old->a);
        contact.b = std::move(old->b);
    } else {
        contact.a = Ref<Collider>(entries_[first].collider);
        contact.b = Ref<Collider>(entries_[second].collider);
    }
    return contact;
}

bool PhysicsWorld::FindContacts(std::vector<Contact>& out) {
    const bool intoFound = &out == &found_;
    const uint64_t poses = world_.PoseChanges();
    const bool keptList = intoFound && foundKnown_ && !collidersChanged_;
    if (keptList && poses == posesSeen_ && Collider::edits_ == editsSeen_) return false;
    posesSeen_ = poses;  // asking the colliders below cleans poses, which changes no count
    editsSeen_ = Collider::edits_;
    rebuilt_.clear();
    // With no collider come or gone since the entries were taken, and every one of them with a
    // volume, the entries are the same list: only what changed in them is written.
    bool sameColliders = keptList && entries_.size() == colliders_.size();
    if (sameColliders) {
        for (size_t at = 0; at < entries_.size(); ++at) {
            Entry& entry = entries_[at];
            entry.shape = entry.collider->CurrentWorldShape();
            if (entry.shape == nullptr) {
                sameColliders = false;  // it lost its volume: the list is taken anew
                break;
            }
            const bool trigger = entry.collider->IsTrigger();
            if (entry.shapeBuilds == entry.collider->shapeBuilds_ && entry.trigger == trigger) {
                continue;
            }
            entry.shapeBuilds = entry.collider->shapeBuilds_;
            entry.trigger = trigger;
            entry.min = entry.shape->bounds.Min();
            entry.max = entry.shape->bounds.Max();
            rebuilt_.push_back(static_cast<unsigned>(at));
        }
        // The kept contacts name their colliders by index in entries_, which is the same list.
        if (sameColliders && rebuilt_.empty()) return false;
    }
    collidersChanged_ = false;
    if (!sameColliders) {
        rebuilt_.clear();
        entries_.clear();
        for (Collider* collider : colliders_) {
            Entry entry;
            entry.shape = collider->CurrentWorldShape();
            if (entry.shape == nullptr) continue;
            entry.collider = collider;
            entry.owner = collider->Owner();
            entry.id = collider->registeredId_;
            entry.shapeBuilds = collider->shapeBuilds_;
            entry.trigger = collider->IsTrigger();
            entry.min = entry.shape->bounds.Min();
            entry.max = entry.shape->bounds.Max();
            entries_.push_back(entry);
        }
    }
    foundKnown_ = intoFound;
    lastFound_.swap(out);  // sorted by Key(), as built below
    out.clear();
    if (sameColliders && rebuilt_.size() * 4 <= entries_.size()) {
        // A few rebuilt: the pairs of the others stand, and each rebuilt one meets the rest anew
        // (a pair of two rebuilt ones once, from the earlier of them in rebuilt_).
        std::vector<char>& rebuilt = rebuiltMarks_;
        rebuilt.assign(entries_.size(), 0);
        for (const unsigned index : rebuilt_) rebuilt[index] = 1;
        for (Contact& contact : lastFound_) {
            if (rebuilt[contact.entryA] == 0 && rebuilt[contact.entryB] == 0) {
                out.push_back(std::move(contact));
            }
        }
        for (const unsigned index : rebuilt_) {
            rebuilt[index] = 2;  // done: pairs with it are not tested again
            for (unsigned other = 0; other < entries_.size(); ++other) {
                if (other == index || rebuilt[other] == 2) continue;
                if (!MayPair(entries_[index], entries_[other])) continue;
                if (auto contact = Pair(index, other)) out.push_back(std::move(*contact));
            }
        }
    } else {
        // Sweep and prune: sorted by their low edge along one axis, a collider can only meet
        // those that start before its high edge there. The axis is whichever of x and z the
        // colliders are spread over more, as formations stand in rows along one of them.
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const Entry& e : entries_) {
            const Vector3 c = e.shape->bounds.Center();
            lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x);
            lo[1] = std::min(lo[1], c.z), hi[1] = std::max(hi[1], c.z);
        }
        const bool alongZ = !entries_.empty() && hi[1] - lo[1] > hi[0] - lo[0];
        for (Entry& e : entries_) {
            e.low = alongZ ? e.min.z : e.min.x;
            e.high = alongZ ? e.max.z : e.max.x;
        }
        order_.resize(entries_.size());
        std::iota(order_.begin(), order_.end(), 0u);
        std::sort(order_.begin(), order_.end(),
                  [this](unsigned l, unsigned r) { return entries_[l].low < entries_[r].low; });
        for (size_t i = 0; i < order_.size(); ++i) {
            const Entry& s = entries_[order_[i]];
            for (size_t j = i + 1; j < order_.size(); ++j) {
                if (entries_[order_[j]].low > s.high) break;
                if (auto contact = Pair(order_[i], order_[j])) out.push_back(std::move(*contact));
            }
        }
    }
    lastFound_.clear();
    std::sort(out.begin(), out.end(),
              [](const Contact& l, const Contact& r) { return l.Key() < r.Key(); });
    return true;
}

void PhysicsWorld::CollectListeners(const Collider& collider, std::vector<Listening>& out) {
    const std::vector<Listening>& found = collider.OwnerListeners();
    out.insert(out.end(), found.begin(), found.end());
}

void PhysicsWorld::Tell(const Contact& contact, bool toA, TriggerHook hook) {
    Collider& self = *(toA ? contact.a : contact.b).Get();
    Collider& other = *(toA ? contact.b : contact.a).Get();
    const unsigned entryIndex = toA ? contact.entryA : contact.entryB;
    // Each object's listeners are looked up once per step (the cross-cast is the costly part of
    // telling); a pair left over from the last step has no entry and is looked up on its own.
    size_t from = 0, to = 0;
    std::vector<Listening>* list = &listeners_;
    if (entryIndex < entries_.size()) {
        Entry& entry = entries_[entryIndex];
        if (entry.listenersStep != steps_) {
            entry.listenersStep = steps_;
            entry.listenersFrom = listeners_.size();
            CollectListeners(self, listeners_);
            entry.listenersTo = listeners_.size();
        }
        from = entry.listenersFrom;
        to = entry.listenersTo;
    } else {
        looseListeners_.clear();
        CollectListeners(self, looseListeners_);
        list = &looseListeners_;
        to = looseListeners_.size();
    }
    // A listener may disable or destroy either collider; nobody hears of a pair that has broken
    // up. Components destroyed meanwhile stay allocated until the frame ends, so the check is safe.
    for (size_t i = from; i < to; ++i) {
        if (!Holds(contact)) return;
        const Listening listening = (*list)[i];
        if (listening.component->IsDestroyed() || !listening.component->IsActiveAndEnabled()) {
            continue;
        }
        (listening.listener->*hook)(other);
    }
}

void PhysicsWorld::Step() {
    stepping_ = true;
    ++steps_;
    const float dt = FrameTime::kFixedDeltaTime;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]->StaysPut()) bodies_[i]->Step(dt);
    }

    // Unchanged contacts are the ones recorded at the last step, as no collider has left since
    // (that would have changed them): every pair only stays.
    const bool changed = FindContacts(found_);
    listeners_.clear();
    std::vector<Contact>& previous = previous_;
    if (changed) {
        previous.swap(contacts_);
        // The new state is recorded before anyone hears of it, so a collider removed by a
        // listener is also dropped from it.
        contacts_.assign(found_.begin(), found_.end());
        for (Contact& contact : contacts_) contact.entryA = contact.entryB = kNoEntry;
    } else {
        previous.clear();
    }

    auto tellBoth = [this](const Contact& contact, TriggerHook hook) {
        if (!Holds(contact)) return;
        Tell(contact, true, hook);
        if (!Holds(contact)) return;
        Tell(contact, false, hook);
    };
    const std::vector<Contact>& current = found_;  // steps never nest, so nothing refills it
    auto isIn = [](const std::vector<Contact>& list, const Contact& c) {
        return std::binary_search(
            list.begin(), list.end(), c,
            [](const Contact& l, const Contact& r) { return l.Key() < r.Key(); });
    };
    for (const Contact& contact : previous) {
        if (!isIn(current, contact)) tellBoth(contact, &TriggerListener::OnTriggerExit);
    }
    for (const Contact& contact : current) {
        if (changed && !isIn(previous, contact)) {
            tellBoth(contact, &TriggerListener::OnTriggerEnter);
        }
        tellBoth(contact, &TriggerListener::OnTriggerStay);
    }

    stepping_ = false;
    ReleaseIfEmpty();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                QueryTriggers triggers) const {
    std::optional<RaycastHit> best;
    ColliderShape shape;
    for (Collider* collider : colliders_) {
        if (triggers == QueryTriggers::Ignore && collider->IsTrigger()) continue;
        if (!collider->WorldShape(shape)) continue;
        const float reach = best ? best->distance : maxDistance;
        const auto distance = RaycastShape(shape, ray.origin, ray.direction, reach);
        // Strictly nearer only: on a tie the collider enabled first keeps the hit.
        if (!distance || (best && !(*distance < best->distance))) continue;
        best = RaycastHit{Ref<Collider>(collider), ray.GetPoint(*distance), *distance};
    }
    return best;
}

}  // namespace vantorra::engine
