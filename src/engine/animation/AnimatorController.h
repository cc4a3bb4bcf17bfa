// Animator controllers: the authored state machine (parameters, states with clips, transitions on
// parameter conditions) and the override copy that swaps clips by name for one animator while the
// shared controller stays as authored. Animator.h plays them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace vantorra::engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

std::string_view AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // a Float's value, an Int's (whole), a Bool's (non-zero is true)
};

// If / IfNot test a Bool (If also a Trigger); Greater / Less a Float or an Int; Equals / NotEqual
// an Int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    AnimationClipRef clip;  // may be empty: such a state counts as finished at once
};

struct AnimatorTransition {
    std::string from;  // a state's name, or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // When set, the transition waits until `from` has played this far (normalised time: 1 is
    // the end of its clip's first pass).
    std::optional<float> exitTime;
    // An any-state transition into the state that is already playing restarts it only when set,
    // so "IsDead" from any state enters Dead once instead of every frame.
    bool canTransitionToSelf = false;
};

class AnimatorController;

// What an animator plays: an authored controller or an override of one.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    // The authored state machine underneath.
    virtual const AnimatorController& Graph() const = 0;
    // The clip that plays for a state whose authored clip is `authored`.
    virtual AnimationClipRef ResolveClip(const AnimationClipRef& authored) const {
        return authored;
    }
    // The length in seconds of the clip of that name as played here; 0 when there is none.
    float ClipLength(std::string_view clipName) const;
};

// Evaluation order, once per animator update: the any-state transitions in the order they were
// added, then the current state's own; the first whose conditions hold (and whose exit time, if
// any, has come) fires, and at most one fires per update. Firing consumes the triggers its
// conditions test and starts the target state from its beginning.
class AnimatorController final : public RuntimeAnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any State";

    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // A second parameter of the same name is refused with a warning.
    bool AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // The first state added is the one an animator starts in, unless SetDefaultState says
    // otherwise. A second state of the same name is refused with a warning.
    bool AddState(std::string name, AnimationClipRef clip);
    bool SetDefaultState(std::string_view name);
    // Refused, with a warning naming the reason, when a state or parameter it names is missing,
    // a condition does not suit its parameter's type, or it has neither a condition nor an exit
    // time (it would fire on every update).
    bool AddTransition(AnimatorTransition transition);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    int DefaultState() const { return defaultState_; }
    // -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    const AnimatorController& Graph() const override { return *this; }

    // A transition with its names resolved to indices, for the animator.
    struct CompiledCondition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct CompiledTransition {
        int from;  // -1: any state
        int to;
        std::vector<CompiledCondition> conditions;
        std::optional<float> exitTime;
        bool canTransitionToSelf;
    };
    const std::vector<CompiledTransition>& Transitions() const { return transitions_; }
    // The same transitions as indices into Transitions(), in the order they were added: those
    // from any state, and those from one state (an empty list for an unknown state).
    const std::vector<int>& AnyStateTransitions() const { return anyState_; }
    const std::vector<int>& TransitionsFrom(int state) const;
    // Whether any transition that may leave `state` waits on an exit time: only then can an
    // update with no parameter changed since the last one fire a transition.
    bool WaitsOnTime(int state) const {
        if (anyStateWaitsOnTime_) return true;
        return state >= 0 && static_cast<size_t>(state) < waitsOnTime_.size() &&
               waitsOnTime_[static_cast<size_t>(state)] != 0;
    }

private:
    bool Refuse(const AnimatorTransition& transition, const std::string& why) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<CompiledTransition> transitions_;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> fromState_;  // by state index
    bool anyStateWaitsOnTime_ = false;
    std::vector<char> waitsOnTime_;  // by state index
    int defaultState_ = -1;
};

// The same state machine with some clips swapped by name ("_Action" for the clip of the current
// attack or skill). Changing it changes only the animators that play this copy.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    // From an authored controller, or from another override (whose swaps are copied).
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> source);

    const std::shared_ptr<const AnimatorController>& BaseController() const { return base_; }
    // Every state whose authored clip is named `clipName` plays `clip` instead; an empty `clip`
    // restores the authored one.
    void SetClip(std::string_view clipName, AnimationClipRef clip);
    // The clip that plays for that name: the swapped one, else the authored one, else empty.
    AnimationClipRef Clip(std::string_view clipName) const;

    const AnimatorController& Graph() const override { return *base_; }
    AnimationClipRef ResolveClip(const AnimationClipRef& authored) const override;

private:
    std::shared_ptr<const AnimatorController> base_;
    std::vector<std::pair<std::string, AnimationClipRef>> overrides_;
};

}  // namespace vantorra::engine
