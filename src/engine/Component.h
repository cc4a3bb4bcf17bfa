// Component: a behaviour attached to a game object. The world calls its hooks in this order:
// Awake (when its object is first active), OnEnable, Start (before its first frame), then every
// frame FixedUpdate (per physics step), Update, LateUpdate; OnDisable and OnDestroy at the end.
// The frame loop itself is described in World.h.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace vantorra::engine {

class GameObject;
class World;

class Component : public Object {
public:
    GameObject* Owner() const { return owner_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs the routine at once until its first wait. A routine on an inactive object does not
    // start (it logs a warning and answers an empty handle), as routines end with their owner.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Handlers for messages sent by name (GameObject::SendMessage / BroadcastMessage).
    void ListenTo(std::string message, std::function<void(const std::any&)> handler);
    bool HandleMessage(std::string_view message, const std::any& argument);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;

    // The per-frame hooks a type has of its own. A hook that no class between Component and T
    // declares is the empty one above, so the world leaves T out of that hook's walk; a class
    // that declares it (even one that only calls the base) is walked. Names hidden from here (a
    // private override) count as declared.
    enum FrameHook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        uint8_t hooks = 0;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                      })
            hooks |= kFixedUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
                      })
            hooks |= kUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
                      })
            hooks |= kLateUpdate;
        return hooks;
    }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t frameHooks_ = kAllFrameHooks;
    int frameSlots_[3] = {-1, -1, -1};  // place in the world's FixedUpdate, Update, LateUpdate walks
    int liveRoutines_ = 0;  // lets deactivation skip the routine scan for most components
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> messageHandlers_;
};

}  // namespace vantorra::engine
