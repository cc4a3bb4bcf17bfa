// Test fixture: a controller shaped like a battle character's (idle, moving, acting through the
// "_Action" clip slot or an action number, hurt, dead) with the five parameters it is driven by.
#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace vantorra::engine::testing {

// Builds a new controller on each call, so a test may add transitions to its own without changing
// another test's.
inline std::shared_ptr<AnimatorController> MakeCharacterController() {
    using Mode = AnimatorConditionMode;
    using Type = AnimatorParameterType;
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("IsDead", Type::Bool);
    c->AddParameter("Speed", Type::Float);
    c->AddParameter("ActionState", Type::Int);
    c->AddParameter("DoAction", Type::Bool);
    c->AddParameter("Hurt", Type::Trigger);
    // The first state added becomes the default, so Idle has to stay first. Clips are looked up by
    // their own names, such as "_Action", which need not match the state names.
    c->AddState("Idle", MakeAnimationClip("idle", 1.0f, true));
    c->AddState("Move", MakeAnimationClip("move", 0.8f, true));
    c->AddState("Action", MakeAnimationClip("_Action", 1.0f));
    c->AddState("Skill1", MakeAnimationClip("skill1", 0.6f));
    c->AddState("Hurt", MakeAnimationClip("hurt", 0.5f));
    c->AddState("Dead", MakeAnimationClip("dead", 1.2f));
    // Transitions come after the parameters and states because AddTransition refuses names it does
    // not know yet.
    c->AddTransition({.from = std::string(AnimatorController::kAnyState),
                      .to = "Dead",
                      .conditions = {{Mode::If, "IsDead"}}});
    c->AddTransition({.from = "Dead", .to = "Idle", .conditions = {{Mode::IfNot, "IsDead"}}});
    c->AddTransition(
        {.from = "Idle", .to = "Move", .conditions = {{Mode::Greater, "Speed", 0.1f}}});
    // A Speed of exactly 0.1 satisfies neither this test nor the one above, so the current state
    // is kept.
    c->AddTransition({.from = "Move", .to = "Idle", .conditions = {{Mode::Less, "Speed", 0.1f}}});
    c->AddTransition({.from = "Idle", .to = "Hurt", .conditions = {{Mode::If, "Hurt"}}});
    c->AddTransition({.from = "Move", .to = "Hurt", .conditions = {{Mode::If, "Hurt"}}});
    // With no condition, this waits for one full pass of the clip: 0.5 s with the authored one,
    // less if a shorter clip is swapped in.
    c->AddTransition({.from = "Hurt", .to = "Idle", .exitTime = 1.0f});
    c->AddTransition({.from = "Idle", .to = "Action", .conditions = {{Mode::If, "DoAction"}}});
    c->AddTransition({.from = "Action", .to = "Idle", .conditions = {{Mode::IfNot, "DoAction"}}});
    c->AddTransition(
        {.from = "Idle", .to = "Skill1", .conditions = {{Mode::Equals, "ActionState", 1}}});
    // Any number other than 1 leaves the skill, not only 0.
    c->AddTransition(
        {.from = "Skill1", .to = "Idle", .conditions = {{Mode::NotEqual, "ActionState", 1}}});
    return c;
}

}  // namespace vantorra::engine::testing
