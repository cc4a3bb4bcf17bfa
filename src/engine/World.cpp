// The frame loop, component lifecycle, destroys and scene loads (see World.h for the order).
#include "engine/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"

namespace vantorra::engine {

namespace {
// Runs the scene tree one frame at a time. Tick advances the clocks, then runs input hooks,
// pending Starts, fixed steps, Update, routines, LateUpdate and render hooks, and ends with the
// due destroys and a requested scene load. Components enter and leave the three frame lists
// through GoLive and GoDormant; the end of the frame closes the holes. Destroyed objects are
// marked, moved to graveyard_ and freed when it is cleared. Worlds nest: this pointer names the
// newest one, and a world that is current when it dies restores the one before it.
World* gCurrentWorld = nullptr;
// A frame longer than this (a debugger pause, a slow disk) does not turn into a burst of physics.
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

World::World() : previous_(gCurrentWorld) { gCurrentWorld = this; }

World::~World() {
    // A copy, because DestroyImmediate erases from roots_ while this loop runs. The systems still
    // exist at this point, so OnDestroy may use them.
    const auto roots = roots_;
    for (const auto& root : roots) DestroyImmediate(root.get());
    routines_.clear();
    graveyard_.clear();
    // Systems go last and newest first, as later systems may lean on earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    if (gCurrentWorld == this) gCurrentWorld = previous_;
}

World& World::Current() {
    if (gCurrentWorld == nullptr) {
        throw std::logic_error("No World exists: create one before using the scene tree");
    }
    return *gCurrentWorld;
}

bool World::HasCurrent() { return gCurrentWorld != nullptr; }

// --- frame loop ---

void World::Tick(float deltaSeconds) {
    if (inFrame_) {
        Log::Error("World::Tick was called from inside a frame; call it only from the main loop");
        return;
    }
    if (!(deltaSeconds >= 0)) deltaSeconds = 0;  // also catches NaN
    inFrame_ = true;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = deltaSeconds;
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.unscaledTime += deltaSeconds;
    time_.time += time_.deltaTime;

    RunHooks(Hook::Input);
    RunPendingStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // Runs one step per whole kFixedDeltaTime gathered and carries the rest over: time worth 2.5
    // steps runs two and leaves half a step for the next frame. The 1e-9 keeps rounding from
    // delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= FrameTime::kFixedDeltaTime) {
        fixedAccumulator_ -= FrameTime::kFixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        time_.fixedTime += FrameTime::kFixedDeltaTime;
        ForEachLive(0, [](Component& c) { c.FixedUpdate(); });
        RunHooks(Hook::PhysicsStep);
    }
    // A second pass, so components enabled by a fixed step or a physics hook get Start before
    // their first Update in this frame.
    RunPendingStarts();

    ForEachLive(1, [](Component& c) { c.Update(); });
    RunRoutines();
    ForEachLive(2, [](Component& c) { c.LateUpdate(); });
    RunHooks(Hook::Render);

    RunEndOfFrame();
    inFrame_ = false;
}

// Goes by index and rereads size() because a hook may append to the list and move its storage.
// started_ holds back components that went live but whose Start has not run yet.
template <class HookCall>
void World::ForEachLive(int list, HookCall hook) {
    // Components enabled during this walk are appended and, once started, take part at once;
    // disabled ones leave a hole that is skipped and compacted at the end of the frame.
    const std::vector<Component*>& items = frameLists_[list].items;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* component = items[i];
        if (component != nullptr && component->started_) hook(*component);
    }
}

// Closes the holes and keeps the call order: [A, empty, B] becomes [A, B], and B's slot drops from
// 2 to 1. Must not run during a ForEachLive walk, whose index would then skip entries.
void World::CompactUpdateList() {
    for (int list = 0; list < 3; ++list) {
        FrameList& frameList = frameLists_[list];
        if (frameList.holes == 0) continue;
        size_t write = 0;
        for (Component* component : frameList.items) {
            if (component == nullptr) continue;
            component->frameSlots_[list] = static_cast<int>(write);
            frameList.items[write++] = component;
        }
        frameList.items.resize(write);
        frameList.holes = 0;
    }
}

void World::RunPendingStarts() {
    // Start may enable further components; they start in the same pass.
    while (!pendingStarts_.empty()) {
        auto pending = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (const auto& ref : pending) {
            Component* component = ref.Get();
            if (component == nullptr) continue;
            // Cleared even if the component is disabled by now, so that GoLive can queue it again
            // when it is next enabled.
            component->startQueued_ = false;
            if (component->live_ && !component->started_) {
                // Set before Start, so a Start that disables and re-enables its component does not
                // queue another one.
                component->started_ = true;
                component->Start();
            }
        }
    }
}

int World::AddHook(Hook hook, std::function<void()> callback) {
    hooks_.push_back({nextHookId_, hook, std::move(callback)});
    ++hookCounts_[static_cast<int>(hook)];
    return nextHookId_++;
}

void World::RemoveHook(int id) {
    if (runningHooks_ > 0) {
        for (HookEntry& entry : hooks_) {
            if (entry.id != id || entry.removed) continue;
            entry.removed = true;
            --hookCounts_[static_cast<int>(entry.hook)];
        }
        hooksRemoved_ = true;
        return;
    }
    std::erase_if(hooks_, [this, id](const HookEntry& entry) {
        if (entry.id != id || entry.removed) return false;
        --hookCounts_[static_cast<int>(entry.hook)];
        return true;
    });
}

void World::RunHooks(Hook hook) {
    // Most frames have hooks of one kind only (a headless battle: the physics step), so the
    // other two runs of the frame pass over the list without walking it.
    if (hookCounts_[static_cast<int>(hook)] == 0) return;
    // Hooks added meanwhile wait for the next run; hooks removed meanwhile do not run again.
    ++runningHooks_;
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        HookEntry& entry = hooks_[i];
        if (entry.hook == hook && !entry.removed) entry.callback();
    }
    // Most runs remove nothing: the list is only walked for removals when one was marked.
    if (--runningHooks_ == 0 && hooksRemoved_) {
        hooksRemoved_ = false;
        std::erase_if(hooks_, [](const HookEntry& entry) { return entry.removed; });
    }
}

// --- component lifecycle ---

void World::ActivateComponent(Component& component) {
    if (component.IsDestroyed()) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // Tested after Awake, which may have disabled or destroyed the component or deactivated its
    // object.
    if (component.enabled_ && !component.live_ && component.owner_->ActiveInHierarchy() &&
        !component.IsDestroyed()) {
        GoLive(component);
    }
}

void World::DeactivateComponent(Component& component) {
    GoDormant(component);
    // Deactivating an object ends the routines of its components; disabling one does not.
    StopRoutinesOf(component);
}

void World::GoLive(Component& component) {
    component.live_ = true;
    for (int list = 0; list < 3; ++list) {
        // Bits 0, 1 and 2 stand for FixedUpdate, Update and LateUpdate: a frameHooks_ of 6 enters
        // the last two lists.
        if ((component.frameHooks_ & (1 << list)) == 0) continue;
        component.frameSlots_[list] = static_cast<int>(frameLists_[list].items.size());
        frameLists_[list].items.push_back(&component);
    }
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.emplace_back(&component);
    }
    // Comes last, so an OnEnable that disables the component again finds its slots filled in and
    // GoDormant can empty them.
    component.OnEnable();
}

// Emptying slots instead of erasing them keeps the other components' slot numbers and a walk in
// progress valid. live_ is cleared first, so a nested call from OnDisable returns at once.
void World::GoDormant(Component& component) {
    if (!component.live_) return;
    component.live_ = false;
    for (int list = 0; list < 3; ++list) {
        int& slot = component.frameSlots_[list];
        if (slot < 0) continue;
        frameLists_[list].items[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        ++frameLists_[list].holes;
    }
    component.OnDisable();
}

// --- objects ---

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    if (parent != nullptr && !parent->IsDestroyed()) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    raw->RefreshActiveInHierarchy();
    return raw;
}

// For /Menu/Panel/Button this looks for a root named Menu and hands Panel/Button to its Find.
// Roots may share a name: if one lacks the rest of the path, the next is tried.
GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->IsDestroyed() || root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The delay runs on scaled game time: requested at time 10 with a delay of 2, it is due at the end
// of the first frame whose time is at least 12. A negative delay counts as 0. A second request for
// the same object finds its Ref empty and is skipped.
void World::Destroy(GameObject* object, float delaySeconds) {
    if (object == nullptr || object->IsDestroyed()) return;
    pendingDestroys_.push_back({Ref<Object>(object), true, time_.time + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component* component, float delaySeconds) {
    if (component == nullptr || component->IsDestroyed()) return;
    pendingDestroys_.push_back(
        {Ref<Object>(component), false, time_.time + std::max(0.0f, delaySeconds)});
}

void World::DestroyImmediate(GameObject* object) {
    if (object == nullptr || !DestroyTree(*object)) return;
    auto& siblings = object->SiblingList();
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [&](const auto& sibling) { return sibling.get() == object; });
    if (found != siblings.end()) {
        graveyard_.push_back(*found);
        siblings.erase(found);
    }
}

// Answers false for an object already destroyed. The game objects are marked after the OnDestroy
// hooks of the whole tree, so a Ref to one of them still works inside those hooks.
bool World::DestroyTree(GameObject& object) {
    if (object.IsDestroyed()) return false;
    // OnDisable everywhere below first, then OnDestroy, as a behaviour expects.
    object.pendingDestroy_ = true;
    object.RefreshActiveInHierarchy();
    CallDestroyHooks(object);
    DestroyObjectNow(object);
    return true;
}

// Moves destroyed entries to graveyard_ in one pass and keeps the order of the rest; a null parent
// means the root list.
void World::SweepDestroyedChildren(GameObject* parent) {
    auto& list = parent != nullptr ? parent->children_ : roots_;
    size_t write = 0;
    for (size_t read = 0; read < list.size(); ++read) {
        if (list[read]->IsDestroyed()) {
            graveyard_.push_back(std::move(list[read]));
        } else {
            if (write != read) list[write] = std::move(list[read]);
            ++write;
        }
    }
    list.resize(write);
}

void World::CallDestroyHooks(GameObject& object) {
    // A copy, since OnDestroy may change the component list; its shared pointers also keep the
    // components alive through the calls.
    const auto components = object.components_;
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        // A routine's state holds a raw pointer to its owner, so the routines must end before the
        // component is freed.
        StopRoutinesOf(*component);
        // Only what woke up ever gets OnDestroy.
        if (component->awoken_) component->OnDestroy();
        component->destroyed_ = true;
    }
    const auto children = object.children_;
    for (const auto& child : children) {
        if (!child->IsDestroyed()) CallDestroyHooks(*child);
    }
}

void World::DestroyObjectNow(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        current->destroyed_ = true;
        // Descendants stay in their parents' lists and are released with the top object; marking
        // them makes a Ref to them read as empty at once.
        for (const auto& child : current->children_) stack.push_back(child.get());
    }
}

void World::DestroyImmediate(Component* component) {
    if (component == nullptr || component->IsDestroyed()) return;
    GoDormant(*component);
    StopRoutinesOf(*component);
    if (component->awoken_) component->OnDestroy();
    component->destroyed_ = true;
    auto& list = component->owner_->components_;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const auto& entry) { return entry.get() == component; });
    if (found != list.end()) {
        // Keeps the memory until graveyard_ is cleared, so a component can destroy itself from one
        // of its own methods.
        graveyard_.push_back(*found);
        list.erase(found);
        ++component->owner_->componentsVersion_;
    }
}

void World::RunEndOfFrame() {
    // OnDestroy may destroy more; keep going until nothing due is left.
    for (;;) {
        // Destroys set for later (effects that fade, views that linger) wait over many frames;
        // a frame where none of them is due leaves the list as it is.
        const auto isDue = [this](const PendingDestroy& entry) {
            return entry.dueTime <= time_.time;
        };
        if (std::none_of(pendingDestroys_.begin(), pendingDestroys_.end(), isDue)) break;
        // One pass that keeps the order of both parts: erasing each due entry in place was
        // quadratic in a frame that drops a whole list of views.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& entry : pendingDestroys_) {
            (entry.dueTime <= time_.time ? due : later).push_back(std::move(entry));
        }
        pendingDestroys_ = std::move(later);
        if (due.empty()) break;
        // The objects leave their parents' lists together once the round's hooks have run (a
        // destroyed object still listed is skipped by every walk): taking each out on its own
        // shifted the rest of the list every time, quadratic when a list drops thousands of views.
        std::vector<GameObject*> parents;
        bool roots = false;
        for (const auto& entry : due) {
            Object* target = entry.target.Get();
            if (target == nullptr) continue;
            if (entry.isObject) {
                auto* object = static_cast<GameObject*>(target);
                GameObject* parent = object->Parent();
                if (!DestroyTree(*object)) continue;
                if (parent != nullptr)
                    parents.push_back(parent);
                else
                    roots = true;
            } else {
                DestroyImmediate(static_cast<Component*>(target));
            }
        }
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        for (GameObject* parent : parents) SweepDestroyedChildren(parent);
        if (roots) SweepDestroyedChildren(nullptr);
    }
    if (scenePending_) {
        scenePending_ = false;
        PerformSceneLoad(pendingScene_);
    }
    graveyard_.clear();
    CompactUpdateList();
}

// --- scenes ---

void World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_.insert_or_assign(std::move(name), std::move(builder));
}

bool World::HasScene(std::string_view name) const { return scenes_.contains(name); }

// An unknown name leaves the current scene in place. Inside a frame the load waits for the end of
// it, and of several requests the last one wins; outside a frame it happens at once.
void World::LoadScene(std::string name) {
    if (!HasScene(name)) {
        Log::Error("Scene \"" + name + "\" is not registered; register it with RegisterScene first");
        return;
    }
    if (inFrame_) {
        pendingScene_ = std::move(name);
        scenePending_ = true;
    } else {
        PerformSceneLoad(name);
        graveyard_.clear();
        CompactUpdateList();
    }
}

void World::PerformSceneLoad(const std::string& name) {
    const auto roots = roots_;
    for (const auto& root : roots) {
        // Roots alone are tested, so a kept root takes its whole subtree along.
        if (!root->keptAcrossLoads_) DestroyImmediate(root.get());
    }
    activeScene_ = name;
    const auto found = scenes_.find(name);
    if (found != scenes_.end()) {
        const auto builder = found->second;  // the builder may register scenes itself
        builder(*this);
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->IsDestroyed()) return;
    if (object->Parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; \"" + object->Path() +
                     "\" has a parent, so keep its root instead");
        return;
    }
    object->keptAcrossLoads_ = true;
}

}  // namespace vantorra::engine
