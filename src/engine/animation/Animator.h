// Animator: plays a controller (AnimatorController.h) on its object: holds the parameter values,
// the current state and how far it has played, and moves between states once per frame.
//
// Each frame, in LateUpdate (after every Update and routine, so values set this frame count):
// the current state's clip time advances by the frame's game time (time scale 0 holds it), then
// the transitions are checked and at most one fires. Worked example with Idle -> Hurt on the
// trigger "Hurt" and Hurt -> Idle at exit time 1 (Hurt's clip 0.5 s): SetTrigger("Hurt") during
// frame 1's Update; frame 1's LateUpdate enters Hurt at time 0 and consumes the trigger; frames
// of 0.1 s then take Hurt to 0.2, 0.4, 0.6 of its clip ... and in the frame its time reaches 0.5
// (normalised 1) Idle starts again. A second SetTrigger("Hurt") while Hurt plays stays set until
// a transition uses it.
//
// Parameters that the controller does not have (or of another type) are ignored, with one warning
// per name and animator; reads of them answer 0 / false.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimatorController.h"

namespace vantorra::engine {

struct AnimatorStateInfo {
    std::string name;          // empty without a controller
    float time = 0;            // seconds of the clip played since the state began
    float length = 0;          // seconds of the clip as played (after overrides); 0 without a clip
    float normalizedTime = 0;  // time / length: 1 at the end of the first pass, 2 after two
    bool isLooping = false;
    AnimationClipRef clip;
};

// A parameter named once, for callers that set it every frame: the animator finds it by name the
// first time and again only when it plays another state machine, so a set through it costs a
// compare instead of a search. One handle serves every animator of the same machine. The name
// is kept as given and must outlive the handle (a named constant).
class AnimatorParameterHandle {
public:
    explicit constexpr AnimatorParameterHandle(const char* name) : name_(name) {}
    std::string_view Name() const { return name_; }

private:
    friend class Animator;
    const char* name_;
    const AnimatorController* graph_ = nullptr;  // the machine `index_` was found in
    int index_ = -1;                             // -1 there: that machine has no such parameter
    AnimatorParameterType type_ = AnimatorParameterType::Float;  // of the one found
};

class Animator final : public Component {
public:
    // Starts the default state with the controller's default values. A controller with the same
    // state machine underneath (such as an override copy of the current one) keeps the current
    // state, its time and the parameter values.
    void SetController(std::shared_ptr<const RuntimeAnimatorController> controller);
    const std::shared_ptr<const RuntimeAnimatorController>& Controller() const {
        return controller_;
    }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // SetFloat / SetInteger / SetBool through a handle, with the same checks and warnings; a
    // trigger is set with true and reset with false.
    void Set(AnimatorParameterHandle& parameter, float value) {
        if (Found(parameter) && parameter.type_ == AnimatorParameterType::Float) {
            Change(values_[static_cast<size_t>(parameter.index_)].number, value);
        } else {
            SetSlowly(parameter, value);
        }
    }
    void Set(AnimatorParameterHandle& parameter, int value) {
        if (Found(parameter) && parameter.type_ == AnimatorParameterType::Int) {
            Change(values_[static_cast<size_t>(parameter.index_)].number,
                   static_cast<float>(value));
        } else {
            SetSlowly(parameter, value);
        }
    }
    void Set(AnimatorParameterHandle& parameter, bool value) {
        if (Found(parameter) && (parameter.type_ == AnimatorParameterType::Bool ||
                                 parameter.type_ == AnimatorParameterType::Trigger)) {
            Change(values_[static_cast<size_t>(parameter.index_)].flag, value);
        } else {
            SetSlowly(parameter, value);
        }
    }

    // Swaps, for this animator only, the clip of that name (the "_Action" slot): on first use the
    // animator makes its own override copy of its controller and plays that from then on, in
    // the same state; the shared controller is left as authored.
    void OverrideClip(std::string_view clipName, AnimationClipRef clip);

    AnimatorStateInfo CurrentStateInfo() const;
    std::string_view CurrentStateName() const;
    float CurrentNormalizedTime() const { return CurrentStateInfo().normalizedTime; }
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Goes up each time a state is entered (a transition, Play, a new state machine), so a
    // follower of the states can pass over the frames where none began.
    uint64_t StateEntries() const { return stateEntries_; }
    // The length in seconds of the clip of that name as this animator plays it; 0 when none.
    float ClipLength(std::string_view clipName) const;

    // Starts a state at once, at a point of its clip (normalised time); unknown names are
    // ignored with a warning.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // One update by `seconds` of game time, as LateUpdate does every frame; for tools and tests
    // that drive an animator without a frame loop.
    void Advance(float seconds) {
        if (graph_ == nullptr || state_ < 0) return;
        if (seconds > 0) time_ += seconds;
        if (!changed_ && transitionsSeen_ == graph_->Transitions().size() &&
            !graph_->WaitsOnTime(state_)) {
            return;
        }
        AdvanceTransitions();
    }

protected:
    void LateUpdate() override;

private:
    struct Value {
        float number = 0;   // Float and Int
        bool flag = false;  // Bool and Trigger
    };
    const AnimatorController* Graph() const { return graph_; }
    bool Found(const AnimatorParameterHandle& parameter) const {
        return parameter.graph_ == graph_ && graph_ != nullptr && parameter.index_ >= 0;
    }
    void SetSlowly(AnimatorParameterHandle& parameter, float value);
    void SetSlowly(AnimatorParameterHandle& parameter, int value);
    void SetSlowly(AnimatorParameterHandle& parameter, bool value);
    // The index of that parameter when it has that type; else -1, warning once for the name.
    int Parameter(std::string_view name, AnimatorParameterType type, bool typeMatters = true) const;
    int Resolve(AnimatorParameterHandle& parameter, AnimatorParameterType type);
    void WarnOnce(std::string_view name, const std::string& text) const;
    bool ConditionsHold(const AnimatorController::CompiledTransition& transition) const;
    // The look at the transitions that Advance makes when one may fire.
    void AdvanceTransitions();
    void Enter(int state, float time);
    // For the setters: a value that really changes makes the next update look at the transitions.
    void Change(float& slot, float value) {
        // Not a plain !=, so that a NaN set again counts as a change, as it would compare.
        if (!(slot == value)) changed_ = true;
        slot = value;
    }
    void Change(bool& slot, bool value) {
        if (slot != value) changed_ = true;
        slot = value;
    }

    std::shared_ptr<const RuntimeAnimatorController> controller_;
    const AnimatorController* graph_ = nullptr;  // the machine under controller_
    std::shared_ptr<AnimatorOverrideController> ownOverride_;
    std::vector<Value> values_;
    int state_ = -1;
    float time_ = 0;
    uint64_t stateEntries_ = 0;
    // The transitions are a function of the state, the values and (for exit times) the time: with
    // none of the first two changed since an update that fired nothing, and no exit time to wait
    // on, the next update cannot fire one either and skips the look. Characters set their
    // parameters every frame, mostly to the values they already hold.
    bool changed_ = true;
    size_t transitionsSeen_ = 0;  // a transition added to the controller later is looked at too
    mutable std::vector<std::string> warned_;
    // Parameter lookups by where the caller's name lives: characters set the same few named
    // constants every frame. A hit still checks the name at that index, so a reused buffer
    // holding another name only misses.
    struct RecentParameter {
        const char* name = nullptr;
        size_t size = 0;
        const AnimatorController* graph = nullptr;
        int index = -1;  // -1: an unused entry
    };
    static constexpr size_t kRecentParameters = 8;
    mutable RecentParameter recent_[kRecentParameters];
    mutable size_t nextRecent_ = 0;
};

}  // namespace vantorra::engine
