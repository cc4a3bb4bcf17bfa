// World: the scene tree, the frame loop, time, routines, deferred destroys and scene loading.
//
// One Tick(dt) is one frame, in this order:
//   1. time advances: dt unscaled, dt * TimeScale() scaled; FrameCount() goes up by one
//   2. input hooks (the window or the script driver feed pointer and keys here)
//   3. Start for every component enabled since the last frame
//   4. fixed steps: for every 0.02 s of scaled time gathered, FixedUpdate then the physics hooks
//   5. Update on every started, enabled component of an active object, in the order they were
//      enabled
//   6. routines whose wait is over resume, in the order they were started
//   7. LateUpdate, then the render hooks
//   8. end of frame: due destroys run (OnDisable, OnDestroy, removal), then a requested scene
//      load replaces every root object that is not kept across loads
// Worked example: a component added during frame 5's Update gets Awake and OnEnable at once,
// Start at step 3 of frame 6 and its first Update at step 5 of frame 6; a routine it starts in
// Awake runs to its first `co_await NextFrame()` at once and resumes at step 6 of frame 6.
// Destroy() during frame 5 keeps the object usable until step 8 of frame 5; Ref handles to it
// read as empty from then on.
#pragma once

#include <cstdint>
#include <deque>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace vantorra::engine {

struct FrameTime {
    double time = 0;               // scaled game seconds since start
    double unscaledTime = 0;       // unscaled seconds since start (real time in the window)
    float deltaTime = 0;           // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long long frameCount = 0;
    double fixedTime = 0;
    static constexpr float kFixedDeltaTime = 0.02f;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in: the last one created that still exists.
    static World& Current();
    static bool HasCurrent();

    // --- the frame loop ---
    void Tick(float deltaSeconds);
    const FrameTime& Time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    bool InFrame() const { return inFrame_; }

    // Counts the changes that can put a component above an object that was not there before: a
    // component added anywhere, an object moved under another parent. A walk up the parents
    // cached against it (a widget's canvas groups) is still right while it is unchanged; what it
    // found may have been destroyed since, so it is held in weak handles.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    void NoteHierarchyChange() { ++hierarchyVersion_; }
    // Goes up whenever an object's world pose turns stale (it or a parent moved, turned or was
    // scaled), so a system that has read the poses it cares about can tell that none of them
    // can have changed while it is unchanged.
    uint64_t PoseChanges() const { return poseChanges_; }

    enum class Hook { Input, PhysicsStep, Render };
    // Hooks run at their step of every frame; the id removes one again.
    int AddHook(Hook hook, std::function<void()> callback);
    void RemoveHook(int id);

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
    // An object by its full path ("Canvas/Panel/Ok"); nullptr when there is none.
    GameObject* FindByPath(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (root->IsDestroyed()) continue;
            if (auto* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            if (root->IsDestroyed()) continue;
            auto more = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }

    // Destroys at the end of this frame, or after `delaySeconds` of game time and then at the end
    // of that frame.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);
    // Destroys now. Avoid it on an object whose code is running: prefer Destroy.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // --- scenes ---
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the current scene at the end of this frame (or now, outside a frame).
    void LoadScene(std::string name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Keeps a root object (and everything under it) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // --- per-world systems ---
    // Engine systems that belong to one world (physics, audio), made on first use with
    // `T(World&)` and destroyed with the world after its objects, so OnDestroy may still use them.
    template <class T>
    T& System() {
        const std::type_index key(typeid(T));
        for (const auto& [type, system] : systems_) {
            if (type == key) return *static_cast<T*>(system.get());
        }
        auto system = std::make_shared<T>(*this);
        T& reference = *system;
        systems_.emplace_back(key, std::move(system));
        return reference;
    }

    // --- routines (used by Component) ---
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutinesOf(const Component& owner);
    size_t RunningRoutineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend struct Routine::promise_type;

    // Component lifecycle, driven by activation and destruction.
    void GoLive(Component& component);
    void GoDormant(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void RunPendingStarts();
    template <class HookCall>
    void ForEachLive(int list, HookCall hook);
    void CompactUpdateList();

    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
    void FinishRoutine(const std::shared_ptr<RoutineState>& state);
    void RunRoutines();

    void DestroyObjectNow(GameObject& object);
    // Everything of DestroyImmediate but taking the object out of its parent's list; false when
    // there was nothing to destroy.
    bool DestroyTree(GameObject& object);
    // Moves the destroyed objects of one child list (the roots for nullptr) to the graveyard.
    void SweepDestroyedChildren(GameObject* parent);
    void CallDestroyHooks(GameObject& object);
    void RunEndOfFrame();
    void PerformSceneLoad(const std::string& name);
    void RunHooks(Hook hook);

    FrameTime time_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;

    std::vector<std::shared_ptr<GameObject>> roots_;
    // The live components that have FixedUpdate, Update and LateUpdate of their own, each in the
    // order they went live (most components have none of the three, and are in none of these).
    struct FrameList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    FrameList frameLists_[3];
    std::vector<Ref<Component>> pendingStarts_;

    std::vector<std::shared_ptr<RoutineState>> routines_;

    struct PendingDestroy {
        Ref<Object> target;
        bool isObject;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    // Destroyed objects and components stay allocated until the frame ends, so raw pointers
    // taken during the frame never dangle.
    std::vector<std::shared_ptr<Object>> graveyard_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool scenePending_ = false;

    struct HookEntry {
        int id;
        Hook hook;
        std::function<void()> callback;
        bool removed = false;  // while hooks run; dropped once they have
    };
    // A deque, so that a hook added while the hooks run moves none of them (one of them is
    // running); the hooks run in place instead of from a copy of the list each time.
    std::deque<HookEntry> hooks_;
    int runningHooks_ = 0;
    bool hooksRemoved_ = false;  // some entry is marked removed and waits to be dropped
    int nextHookId_ = 1;
    int hookCounts_[3] = {0, 0, 0};  // hooks of each kind not removed, so a run of none is free
    uint64_t hierarchyVersion_ = 1;
    uint64_t poseChanges_ = 1;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> systems_;

    World* previous_ = nullptr;
};

// Frame time of the current world, for code that has no world at hand.
namespace Time {
inline float DeltaTime() { return World::Current().Time().deltaTime; }
inline float UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
inline float TimeScale() { return World::Current().Time().timeScale; }
inline void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
inline double TimeSinceStart() { return World::Current().Time().time; }
inline double UnscaledTime() { return World::Current().Time().unscaledTime; }
inline long long FrameCount() { return World::Current().Time().frameCount; }
inline float FixedDeltaTime() { return FrameTime::kFixedDeltaTime; }
}  // namespace Time

}  // namespace vantorra::engine
