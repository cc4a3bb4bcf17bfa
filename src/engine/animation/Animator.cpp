// Animator: parameter values, state time and transitions (the per-frame order is in Animator.h).
#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::engine {

using Type = AnimatorParameterType;

namespace {
// Parameter names are a few letters: a loop beats a call into the library's memcmp.
bool SameName(const std::string& stored, std::string_view name) {
    // Equal sizes are what let the loop index both strings by the one bound.
    if (stored.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (stored[i] != name[i]) return false;
    }
    return true;
}
}  // namespace

// The old graph pointer is read before the controller is replaced, since comparing the two decides
// whether this is a restart or just a new wrapper around the same machine. A null controller
// leaves no values and state -1, which makes Advance return at once.
void Animator::SetController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    const AnimatorController* before = Graph();
    controller_ = std::move(controller);
    graph_ = controller_ ? &controller_->Graph() : nullptr;
    const AnimatorController* graph = Graph();
    if (graph != nullptr && graph == before) return;  // same machine: keep state and values
    values_.clear();
    state_ = -1;
    time_ = 0;
    if (graph == nullptr) return;
    // One value per parameter in the controller's own order, so an index from FindParameter is
    // good for both Parameters() and values_.
    for (const AnimatorParameter& parameter : graph->Parameters()) {
        Value value;
        // An Int default is cut to a whole number (2.7 starts as 2). Triggers start unset whatever
        // their default says.
        value.number = parameter.type == Type::Int ? std::trunc(parameter.defaultValue)
                                                   : parameter.defaultValue;
        value.flag = parameter.type == Type::Bool && parameter.defaultValue != 0;
        values_.push_back(value);
    }
    Enter(graph->DefaultState(), 0);
}

// The list of names is shared by parameters, states and the missing controller, which goes under
// the empty name. It is not cleared when the controller changes, so a name that has warned stays
// quiet for the animator's lifetime.
void Animator::WarnOnce(std::string_view name, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning(text);
}

// Tries the recent lookups by address first, then searches the graph, and checks the type last.
// The type check runs on hits too, so a cached name read through the wrong setter is still
// refused.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool typeMatters) const {
    const AnimatorController* graph = Graph();
    if (graph == nullptr) {
        WarnOnce("", fmt::format("Animator on \"{}\" has no controller; parameter \"{}\" and any "
                                 "others are ignored until SetController",
                                 Owner()->Path(), name));
        return -1;
    }
    const std::vector<AnimatorParameter>& parameters = graph->Parameters();
    int index = -1;
    for (const RecentParameter& recent : recent_) {
        // A matching address and size do not prove the name: one buffer may hold "Speed" now and
        // "Blend" later, so the characters are compared as well. Unused entries have a null graph
        // and fail before their index of -1 is used.
        if (recent.name == name.data() && recent.size == name.size() && recent.graph == graph &&
            static_cast<size_t>(recent.index) < parameters.size() &&
            SameName(parameters[static_cast<size_t>(recent.index)].name, name)) {
            index = recent.index;
            break;
        }
    }
    if (index < 0) {
        index = graph->FindParameter(name);
        if (index >= 0) {
            // The entries form a ring: with eight slots, the ninth new name replaces the first.
            // Names that were not found are not stored and are searched for again each time.
            recent_[nextRecent_] = {name.data(), name.size(), graph, index};
            nextRecent_ = (nextRecent_ + 1) % kRecentParameters;
        }
    }
    if (index < 0) {
        WarnOnce(name, fmt::format("Animator on \"{}\": controller \"{}\" has no parameter \"{}\"; "
                                   "the call is ignored",
                                   Owner()->Path(), graph->Name(), name));
        return -1;
    }
    const Type actual = parameters[static_cast<size_t>(index)].type;
    if (typeMatters && actual != type) {
        WarnOnce(name, fmt::format("Animator on \"{}\": parameter \"{}\" is a {}, not a {}; the "
                                   "call is ignored",
                                   Owner()->Path(), name, AnimatorParameterTypeName(actual),
                                   AnimatorParameterTypeName(type)));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, Type::Float);
    if (i >= 0) Change(values_[static_cast<size_t>(i)].number, value);
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, Type::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = Parameter(name, Type::Int);
    // Ints share the float slot, which holds whole numbers exactly up to 16777216 in either
    // direction.
    if (i >= 0) Change(values_[static_cast<size_t>(i)].number, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, Type::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)].number) : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    const int i = Parameter(name, Type::Bool);
    if (i >= 0) Change(values_[static_cast<size_t>(i)].flag, value);
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, Type::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].flag;
}
void Animator::SetTrigger(std::string_view name) {
    const int i = Parameter(name, Type::Trigger);
    // A flag and not a count: two calls before a transition uses the trigger still fire it only
    // once.
    if (i >= 0) Change(values_[static_cast<size_t>(i)].flag, true);
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = Parameter(name, Type::Trigger);
    if (i >= 0) Change(values_[static_cast<size_t>(i)].flag, false);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Parameter(name, Type::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)].flag;
}
bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* graph = Graph();
    // Asks the graph directly and not through Parameter(), so probing for a name neither warns nor
    // uses up its one warning.
    return graph != nullptr && graph->FindParameter(name) >= 0;
}

// Refreshes the handle when it was last resolved against another machine, so the inline Set can
// skip this path from then on. A missing name is remembered as -1, which Found() rejects, so such
// a handle comes back here on every set.
int Animator::Resolve(AnimatorParameterHandle& parameter, AnimatorParameterType type) {
    const AnimatorController* graph = Graph();
    if (graph == nullptr || parameter.graph_ != graph) {
        // Found whatever its type, so that a type mismatch below warns as a name would.
        parameter.index_ = graph != nullptr ? graph->FindParameter(parameter.Name()) : -1;
        parameter.graph_ = graph;
        if (parameter.index_ >= 0) {
            parameter.type_ = graph->Parameters()[static_cast<size_t>(parameter.index_)].type;
        }
    }
    const int i = parameter.index_;
    if (i >= 0) {
        const Type actual = graph->Parameters()[static_cast<size_t>(i)].type;
        // A Bool set may land on a Trigger, since both live in the flag; this is how a handle sets
        // and resets triggers.
        if (actual == type || (type == Type::Bool && actual == Type::Trigger)) return i;
    }
    return Parameter(parameter.Name(), type);  // the lookup that warns
}

void Animator::SetSlowly(AnimatorParameterHandle& parameter, float value) {
    const int i = Resolve(parameter, Type::Float);
    if (i >= 0) Change(values_[static_cast<size_t>(i)].number, value);
}

void Animator::SetSlowly(AnimatorParameterHandle& parameter, int value) {
    const int i = Resolve(parameter, Type::Int);
    if (i >= 0) Change(values_[static_cast<size_t>(i)].number, static_cast<float>(value));
}

void Animator::SetSlowly(AnimatorParameterHandle& parameter, bool value) {
    const int i = Resolve(parameter, Type::Bool);
    if (i >= 0) Change(values_[static_cast<size_t>(i)].flag, value);
}

void Animator::OverrideClip(std::string_view clipName, AnimationClipRef clip) {
    if (!controller_) {
        WarnOnce("", fmt::format("Animator on \"{}\" has no controller; clip \"{}\" cannot be "
                                 "swapped until SetController",
                                 Owner()->Path(), clipName));
        return;
    }
    // True on the first override and again after SetController has put another controller in
    // place; a fresh override copy is then made around that one. Otherwise the existing copy just
    // takes one more clip.
    if (controller_ != ownOverride_) {
        ownOverride_ = std::make_shared<AnimatorOverrideController>(controller_);
        SetController(ownOverride_);  // the same machine underneath: state and values stay
    }
    ownOverride_->SetClip(clipName, std::move(clip));
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorController* graph = Graph();
    if (graph == nullptr || state_ < 0) return info;
    const AnimatorState& state = graph->States()[static_cast<size_t>(state_)];
    info.name = state.name;
    info.time = time_;
    info.clip = controller_->ResolveClip(state.clip);
    info.length = info.clip ? info.clip->length : 0.0f;
    info.isLooping = info.clip && info.clip->isLooping;
    // The value is not wrapped for looping clips: 1.25 s into a 0.5 s clip reads 2.5. Without a
    // clip, or with one of zero length, the state counts as played through.
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1.0f;
    return info;
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorController* graph = Graph();
    if (graph == nullptr || state_ < 0) return {};
    return graph->States()[static_cast<size_t>(state_)].name;
}

float Animator::ClipLength(std::string_view clipName) const {
    return controller_ ? controller_->ClipLength(clipName) : 0.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorController* graph = Graph();
    const int index = graph != nullptr ? graph->FindState(stateName) : -1;
    if (index < 0) {
        WarnOnce(stateName, fmt::format("Animator on \"{}\" has no state \"{}\" to play",
                                        Owner()->Path(), stateName));
        return;
    }
    // The clip is resolved through the controller so that the point is measured on the clip
    // actually played: 0.5 of an override lasting 0.8 s starts at 0.4 s.
    const AnimationClipRef clip =
        controller_->ResolveClip(graph->States()[static_cast<size_t>(index)].clip);
    Enter(index, clip ? normalizedTime * clip->length : 0.0f);
}

// Entering the state already playing restarts it and counts as a new entry. Setting changed_ makes
// the next update check the new state's transitions even if no parameter is touched.
void Animator::Enter(int state, float time) {
    ++stateEntries_;
    state_ = state;
    time_ = time;
    changed_ = true;
}

// All conditions must hold; an empty list holds at once, so a transition with only an exit time
// depends on time alone.
bool Animator::ConditionsHold(const AnimatorController::CompiledTransition& transition) const {
    using Mode = AnimatorConditionMode;
    for (const auto& condition : transition.conditions) {
        const Value& value = values_[static_cast<size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
            case Mode::If:
                holds = value.flag;
                break;
            case Mode::IfNot:
                holds = !value.flag;
                break;
            case Mode::Greater:
                holds = value.number > condition.threshold;
                break;
            case Mode::Less:
                holds = value.number < condition.threshold;
                break;
            case Mode::Equals:
                holds = value.number == condition.threshold;
                break;
            case Mode::NotEqual:
                holds = value.number != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::AdvanceTransitions() {
    const AnimatorController* graph = Graph();
    const auto& transitions = graph->Transitions();
    // Cleared before the search, because Enter() at the end sets it again when a transition fires;
    // clearing it afterwards would lose that request for another look.
    changed_ = false;
    transitionsSeen_ = transitions.size();

    // Worked out once, and only when an exit time asks for it.
    float normalized = -1;
    auto normalizedTime = [&] {
        if (normalized < 0) {
            const AnimationClipRef& authored =
                graph->States()[static_cast<size_t>(state_)].clip;
            const AnimationClipRef clip = controller_->ResolveClip(authored);
            const float length = clip ? clip->length : 0.0f;
            normalized = length > 0 ? time_ / length : 1.0f;
        }
        return normalized;
    };
    auto fires = [&](const AnimatorController::CompiledTransition& transition, bool anyState) {
        // Without this, an any-state transition on a Bool that stays true would restart its own
        // target state on every check.
        if (anyState && transition.to == state_ && !transition.canTransitionToSelf) return false;
        // Frame times are floats; an exit time counts as reached within a hair of it.
        if (transition.exitTime && normalizedTime() + 1e-6f < *transition.exitTime) return false;
        return ConditionsHold(transition);
    };
    const AnimatorController::CompiledTransition* chosen = nullptr;
    // Any-state transitions take precedence over the current state's own.
    for (const int index : graph->AnyStateTransitions()) {
        if (fires(transitions[static_cast<size_t>(index)], true)) {
            chosen = &transitions[static_cast<size_t>(index)];
            break;
        }
    }
    if (chosen == nullptr) {
        for (const int index : graph->TransitionsFrom(state_)) {
            if (fires(transitions[static_cast<size_t>(index)], false)) {
                chosen = &transitions[static_cast<size_t>(index)];
                break;
            }
        }
    }
    if (chosen == nullptr) return;
    // Only the chosen transition uses up its triggers; one tested by a transition that did not
    // fire stays set for a later update.
    for (const auto& condition : chosen->conditions) {
        const auto& parameter = graph->Parameters()[static_cast<size_t>(condition.parameter)];
        if (parameter.type == Type::Trigger) {
            values_[static_cast<size_t>(condition.parameter)].flag = false;
        }
    }
    // Time past the exit point is not carried over: leaving a 0.5 s clip at 0.53 s starts the next
    // state at 0, not 0.03.
    Enter(chosen->to, 0);
}

void Animator::LateUpdate() {
    // This is the scaled frame time, so at time scale 0 the clip stands still while a changed
    // parameter can still fire a transition.
    Advance(GetWorld().Time().deltaTime);
}

}  // namespace vantorra::engine
