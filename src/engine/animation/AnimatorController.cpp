// Authoring checks of controllers, and clip resolution through overrides.
#include "engine/animation/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"

namespace vantorra::engine {

// Turns an animator state machine written with names into one that runs on indices, and decides
// which clip a state plays. Parameters and states are appended under unique names, and
// AddTransition looks those names up, so both must exist before a transition that mentions them.
// Nothing here removes or reorders entries, which keeps stored indices valid. An override
// controller shares the authored graph and holds just a list of name-to-clip swaps, which
// ResolveClip searches when a state's clip is needed.
std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

namespace {
bool ConditionSuits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using Mode = AnimatorConditionMode;
    using Type = AnimatorParameterType;
    switch (mode) {
        case Mode::If:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::IfNot:
            return type == Type::Bool;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return type == Type::Int;
    }
    // Reached just for a value outside the enum; the condition then counts as unsuitable and its
    // transition is refused.
    return false;
}
}  // namespace

// The name is matched against authored clips, but the length comes from whatever ResolveClip puts
// in their place. If "_Action" is swapped for a 1.2 second clip, asking for "_Action" gives 1.2,
// whatever the new clip is called. A swap for a name that no state's clip carries gives 0 here,
// although Clip() would return it.
float RuntimeAnimatorController::ClipLength(std::string_view clipName) const {
    for (const AnimatorState& state : Graph().States()) {
        if (state.clip && state.clip->name == clipName) {
            const AnimationClipRef played = ResolveClip(state.clip);
            return played ? played->length : 0.0f;
        }
    }
    return 0;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      float defaultValue) {
    if (FindParameter(name) >= 0) {
        Log::Warning(
            fmt::format("Animator controller \"{}\" already has a parameter \"{}\"; the "
                        "second one is ignored",
                        name_, name));
        return false;
    }
    // The name is moved last because the lookup and the warning above still read it. Its position
    // in the list becomes the index that compiled conditions store.
    parameters_.push_back({std::move(name), type, defaultValue});
    return true;
}

bool AnimatorController::AddState(std::string name, AnimationClipRef clip) {
    if (FindState(name) >= 0) {
        Log::Warning(fmt::format(
            "Animator controller \"{}\" already has a state \"{}\"; the second one is ignored",
            name_, name));
        return false;
    }
    states_.push_back({std::move(name), std::move(clip)});
    // Grows in step with states_, as does waitsOnTime_, so one state index fits all three.
    // AddTransition indexes both without a range check and relies on this.
    fromState_.emplace_back();
    waitsOnTime_.push_back(0);
    // Applies to the first state alone: SetDefaultState can pick just a state that already exists,
    // so a choice made there is never overwritten by later additions.
    if (defaultState_ < 0) defaultState_ = 0;
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Warning(
            fmt::format("Animator controller \"{}\" has no state \"{}\" to start in", name_, name));
        return false;
    }
    defaultState_ = index;
    return true;
}

// The constant false lets AddTransition log and leave in one return statement.
bool AnimatorController::Refuse(const AnimatorTransition& t, const std::string& why) const {
    Log::Warning(
        fmt::format("Animator controller \"{}\": the transition from \"{}\" to \"{}\" is "
                    "ignored: {}",
                    name_, t.from, t.to, why));
    return false;
}

// Everything is checked and gathered in a local first, and members change after the last check. A
// refused transition therefore leaves no trace in the lists or the exit-time flags.
bool AnimatorController::AddTransition(AnimatorTransition t) {
    CompiledTransition compiled;
    compiled.from = t.from == kAnyState ? -1 : FindState(t.from);
    // An index of -1 can mean either any state or a name that was not found, so the name itself is
    // tested again to tell them apart.
    if (t.from != kAnyState && compiled.from < 0) {
        return Refuse(t, fmt::format("there is no state \"{}\"", t.from));
    }
    compiled.to = FindState(t.to);
    if (compiled.to < 0) return Refuse(t, fmt::format("there is no state \"{}\"", t.to));
    if (t.conditions.empty() && !t.exitTime) {
        return Refuse(t,
                      "it has neither a condition nor an exit time, so it would fire on every "
                      "update");
    }
    for (const AnimatorCondition& condition : t.conditions) {
        const int parameter = FindParameter(condition.parameter);
        if (parameter < 0) {
            return Refuse(t, fmt::format("there is no parameter \"{}\"", condition.parameter));
        }
        const AnimatorParameterType type = parameters_[static_cast<size_t>(parameter)].type;
        if (!ConditionSuits(condition.mode, type)) {
            return Refuse(t, fmt::format("parameter \"{}\" is a {}, which that condition cannot "
                                         "test",
                                         condition.parameter, AnimatorParameterTypeName(type)));
        }
        compiled.conditions.push_back({condition.mode, parameter, condition.threshold});
    }
    compiled.exitTime = t.exitTime;
    compiled.canTransitionToSelf = t.canTransitionToSelf;
    // Taken before the push_back below, so it is the position the new transition will have. With
    // two transitions stored, a third one leaving state 1 gets index 2, and 2 is appended to
    // fromState_[1].
    const int index = static_cast<int>(transitions_.size());
    if (compiled.from < 0) {
        anyState_.push_back(index);
        // One such transition makes WaitsOnTime true for whichever state is playing, since it may
        // leave any of them.
        if (compiled.exitTime) anyStateWaitsOnTime_ = true;
    } else {
        fromState_[static_cast<size_t>(compiled.from)].push_back(index);
        if (compiled.exitTime) waitsOnTime_[static_cast<size_t>(compiled.from)] = 1;
    }
    transitions_.push_back(std::move(compiled));
    return true;
}

const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    // Static, so the reference returned for an unknown state stays valid. A reference to a real
    // state's list can be invalidated by a later AddState, which may reallocate fromState_.
    static const std::vector<int> kNone;
    if (state < 0 || static_cast<size_t>(state) >= fromState_.size()) return kNone;
    return fromState_[static_cast<size_t>(state)];
}

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const RuntimeAnimatorController> source) {
    if (auto authored = std::dynamic_pointer_cast<const AnimatorController>(source)) {
        base_ = std::move(authored);
    } else if (auto other = std::dynamic_pointer_cast<const AnimatorOverrideController>(source)) {
        // Taking the other override's base and a copy of its swaps keeps overrides one level deep.
        // Later SetClip calls on the source do not reach this copy.
        base_ = other->base_;
        overrides_ = other->overrides_;
    } else {
        Log::Warning(
            "An animator override controller was made from no controller; it plays an "
            "empty state machine");
        // A null source fails both casts and ends up here. base_ must not stay null, because
        // Graph() and Clip() dereference it.
        base_ = std::make_shared<const AnimatorController>();
    }
}

// Keeps at most one entry per name and never stores an empty clip, so ResolveClip can return the
// first match without testing it.
void AnimatorOverrideController::SetClip(std::string_view clipName, AnimationClipRef clip) {
    const auto found = std::find_if(overrides_.begin(), overrides_.end(),
                                    [&](const auto& entry) { return entry.first == clipName; });
    if (!clip) {
        if (found != overrides_.end()) overrides_.erase(found);
        return;
    }
    if (found != overrides_.end()) {
        found->second = std::move(clip);
    } else {
        overrides_.emplace_back(std::string(clipName), std::move(clip));
    }
}

AnimationClipRef AnimatorOverrideController::Clip(std::string_view clipName) const {
    for (const auto& [name, clip] : overrides_) {
        if (name == clipName) return clip;
    }
    for (const AnimatorState& state : base_->States()) {
        if (state.clip && state.clip->name == clipName) return state.clip;
    }
    return nullptr;
}

// The lookup is done once and its result is not looked up again. With "A" swapped for a clip named
// "B", and "B" swapped for "C", a state authored with "A" plays "B".
AnimationClipRef AnimatorOverrideController::ResolveClip(const AnimationClipRef& authored) const {
    if (!authored) return authored;
    for (const auto& [name, clip] : overrides_) {
        if (name == authored->name) return clip;
    }
    return authored;
}

}  // namespace vantorra::engine
