// Animator: transitions by bool, float, integer and trigger conditions, state time and exit
// times, per-animator clip swaps, and parameters the controller does not have.
#include <gtest/gtest.h>

#include <string>

#include "CharacterController.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace vantorra::engine {
namespace {

// One animator on the character controller; Frame() runs one frame of 0.1 s.
class AnimatorMachine : public ::testing::Test {
protected:
    AnimatorMachine() {
        animator = world.CreateObject("hero")->AddComponent<Animator>();
        animator->SetController(controller);
        // A tick of zero length lets the component start without adding game time, so the state
        // time is still 0 when a test begins.
        world.Tick(0);  // started
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Tick(0.1f);
    }
    std::string State() const { return std::string(animator->CurrentStateName()); }

    World world;
    // Built anew for each test, which allows a test to add a transition to it. The initializer
    // runs before the constructor body that hands it to the animator.
    std::shared_ptr<AnimatorController> controller = testing::MakeCharacterController();
    Animator* animator;
};

TEST_F(AnimatorMachine, BoolAndFloatConditionsMoveBetweenStates) {
    EXPECT_EQ(State(), "Idle");
    animator->SetFloat("Speed", 0.05f);
    Frame();
    EXPECT_EQ(State(), "Idle") << "0.05 is not above 0.1";
    animator->SetFloat("Speed", 2);
    Frame();
    EXPECT_EQ(State(), "Move");
    EXPECT_EQ(animator->CurrentStateInfo().time, 0) << "a new state starts at its beginning";

    animator->SetBool("IsDead", true);  // from any state
    const uint64_t entries = animator->StateEntries();
    Frame();
    EXPECT_EQ(State(), "Dead");
    EXPECT_EQ(animator->StateEntries(), entries + 1);
    Frame(3);
    EXPECT_EQ(State(), "Dead");
    EXPECT_NEAR(animator->CurrentStateInfo().time, 0.3f, 1e-5f) << "entered once, not each frame";
    EXPECT_EQ(animator->StateEntries(), entries + 1);

    animator->SetBool("IsDead", false);
    Frame();
    EXPECT_EQ(State(), "Idle");
    Frame();
    EXPECT_EQ(State(), "Move") << "Speed is still 2";
}

TEST_F(AnimatorMachine, ATriggerIsConsumedOnceByTheTransitionThatUsesIt) {
    animator->SetTrigger("Hurt");
    EXPECT_TRUE(animator->IsTriggerSet("Hurt"));
    Frame();
    EXPECT_EQ(State(), "Hurt");
    EXPECT_FALSE(animator->IsTriggerSet("Hurt"));
    Frame(5);  // 0.5 s: the hurt clip has played once
    EXPECT_EQ(State(), "Idle");
    Frame(3);
    EXPECT_EQ(State(), "Idle") << "the consumed trigger does not fire again";

    // Nothing leaves Dead on "Hurt", so the trigger waits; a reset throws it away.
    animator->SetBool("IsDead", true);
    Frame();
    animator->SetTrigger("Hurt");
    Frame(2);
    EXPECT_TRUE(animator->IsTriggerSet("Hurt"));
    animator->ResetTrigger("Hurt");
    // Two frames would be enough for Dead to Idle and then Idle to Hurt, so still being in Idle
    // shows that the reset removed the waiting trigger.
    animator->SetBool("IsDead", false);
    Frame(2);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorMachine, IntegerConditionsCompareWholeValues) {
    // 2 is a set value but not the one Skill1 asks for, so being non-zero is not enough.
    animator->SetInteger("ActionState", 2);
    Frame();
    EXPECT_EQ(State(), "Idle");
    animator->SetInteger("ActionState", 1);
    Frame();
    EXPECT_EQ(State(), "Skill1");
    EXPECT_EQ(animator->GetInteger("ActionState"), 1);
    animator->SetInteger("ActionState", 0);  // as clearing the action state does
    Frame();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorMachine, StateTimeFollowsGameTimeAndTheClipLength) {
    animator->SetTrigger("Hurt");
    Frame();  // Hurt begins
    Frame(2);
    AnimatorStateInfo info = animator->CurrentStateInfo();
    EXPECT_EQ(info.name, "Hurt");
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // Two frames after entry the time is 0.2 s, and 0.2 / 0.5 = 0.4 of the clip.
    EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-5f);

    world.SetTimeScale(0);
    Frame(10);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.4f, 1e-5f) << "paused";
    // At double speed a frame adds 0.2 s: the time goes from 0.2 to 0.4 s, which is 0.8 of the
    // clip. The next frame passes 1.0 and the exit time lets Hurt go.
    world.SetTimeScale(2);
    Frame();
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.8f, 1e-5f);
    Frame();
    EXPECT_EQ(State(), "Idle") << "exit time reached at double speed";

    // Idle was entered at time 0 and its clip lasts 1 s, so 25 frames of 0.2 s make 5.0.
    // Normalized time is not wrapped back into 0 to 1 for a loop.
    Frame(25);  // a looping clip keeps counting passes
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 5.0f, 1e-4f);
    EXPECT_TRUE(animator->CurrentStateInfo().isLooping);
    // The lookup uses the clip's name "move", not the state's name "Move", and it works while
    // another state is playing. An unknown name gives 0.
    EXPECT_FLOAT_EQ(animator->ClipLength("move"), 0.8f);
    EXPECT_EQ(animator->ClipLength("nothing"), 0);
}

// Sets a trigger during Update, as a character does when hit.
struct Striker : Component {
    // Not owned; the test sets it before arming the strike, as Update uses it unchecked.
    Animator* target = nullptr;
    bool strike = false;
    void Update() override {
        // The exchange clears the flag as it reads it, so one strike sets the trigger in a single
        // frame only.
        if (std::exchange(strike, false)) target->SetTrigger("Hurt");
    }
};

// An update with nothing changed skips the transitions, unless an exit time is waited on; these
// are the ways a transition can still come due.
TEST_F(AnimatorMachine, TransitionsComeDueWithNoParameterChangedSinceTheLastUpdate) {
    // Both conditions hold in Idle at the next update, so the result shows which transition has
    // precedence.
    animator->SetFloat("Speed", 2);
    animator->SetBool("IsDead", true);
    Frame();
    EXPECT_EQ(State(), "Dead") << "any state first";
    animator->SetBool("IsDead", false);
    Frame();
    EXPECT_EQ(State(), "Idle");
    Frame();
    EXPECT_EQ(State(), "Move") << "the values already held lead on from the new state";
    animator->SetFloat("Speed", 2);  // the same value again
    Frame(3);
    EXPECT_EQ(State(), "Move");
    // The fields are given in order: source, target, conditions. Speed is still 2, above the
    // threshold of 1, so adding the transition is the only change that can bring it due.
    controller->AddTransition({"Move", "Skill1", {{AnimatorConditionMode::Greater, "Speed", 1}}});
    Frame();
    EXPECT_EQ(State(), "Skill1") << "a transition added to the playing controller is looked at";
}

TEST_F(AnimatorMachine, ValuesSetDuringUpdateCountInTheSameFrame) {
    // The animator moves on in LateUpdate, after every Update of the frame.
    auto* striker = world.CreateObject("striker")->AddComponent<Striker>();
    striker->target = animator;
    // Starts the striker without passing game time, before the strike is armed.
    world.Tick(0);
    striker->strike = true;
    Frame();
    EXPECT_EQ(State(), "Hurt");
}

TEST_F(AnimatorMachine, TheActionClipIsSwappedForOneAnimatorOnly) {
    auto* other = world.CreateObject("foe")->AddComponent<Animator>();
    other->SetController(controller);
    animator->SetFloat("Speed", 1);
    // One frame enters Move and two more bring its time to 0.2 s. A time above 0 is needed, or the
    // check after the swap could not tell a kept time from a restarted one.
    Frame(3);
    ASSERT_EQ(State(), "Move");
    const float timeBefore = animator->CurrentStateInfo().time;

    // The first swap gives this animator its own override controller in place of the shared one.
    // Editing the shared one instead would change the foe's clip as well.
    animator->OverrideClip("_Action", MakeAnimationClip("slash", 1.5f));
    EXPECT_EQ(State(), "Move") << "swapping keeps the state, its time and the values";
    EXPECT_EQ(animator->CurrentStateInfo().time, timeBefore);
    EXPECT_EQ(animator->GetFloat("Speed"), 1);
    EXPECT_FLOAT_EQ(animator->ClipLength("_Action"), 1.5f);
    EXPECT_FLOAT_EQ(other->ClipLength("_Action"), 1.0f);
    EXPECT_FLOAT_EQ(controller->ClipLength("_Action"), 1.0f) << "the shared controller as authored";
    EXPECT_NE(animator->Controller(), other->Controller());

    // The word override is special only after a member function's declarator, so it is a valid
    // variable name here.
    const auto override = animator->Controller();
    animator->OverrideClip("_Action", MakeAnimationClip("cast", 0.7f));
    EXPECT_EQ(animator->Controller(), override) << "one override copy per animator";

    animator->SetFloat("Speed", 0);
    animator->SetBool("DoAction", true);
    Frame(3);  // Move -> Idle, Idle -> Action, 0.1 s of Action
    // The third frame adds 0.1 s, and the length comes from the latest swap: 0.1 / 0.7, about
    // 0.14, rather than 0.1 with the placeholder of 1 s.
    const AnimatorStateInfo info = animator->CurrentStateInfo();
    EXPECT_EQ(info.name, "Action");
    // Stops the test before the clip is dereferenced.
    ASSERT_TRUE(info.clip);
    EXPECT_EQ(info.clip->name, "cast");
    EXPECT_FLOAT_EQ(info.length, 0.7f);
    EXPECT_NEAR(info.normalizedTime, 0.1f / 0.7f, 1e-5f);

    animator->OverrideClip("_Action", nullptr);  // back to the authored placeholder
    EXPECT_FLOAT_EQ(animator->ClipLength("_Action"), 1.0f);
}

TEST_F(AnimatorMachine, AnOverrideMadeByHandPlaysLikeTheControllerWithItsClips) {
    auto copy = std::make_shared<AnimatorOverrideController>(controller);
    copy->SetClip("hurt", MakeAnimationClip("stagger", 0.2f));
    auto* foe = world.CreateObject("foe")->AddComponent<Animator>();
    foe->SetController(copy);
    foe->SetTrigger("Hurt");
    // The first tick enters Hurt at time 0 and the next two add 0.2 s, one full pass of the
    // swapped clip. With the authored 0.5 s clip that would be only 0.4 of a pass and the foe
    // would still be in Hurt.
    world.Tick(0.1f);
    EXPECT_EQ(foe->CurrentStateName(), "Hurt");
    world.Tick(0.1f);
    world.Tick(0.1f);
    EXPECT_EQ(foe->CurrentStateName(), "Idle") << "the 0.2 s clip decides the exit";

    // An override of an override starts from the swaps of the first.
    AnimatorOverrideController second(copy);
    // Lookups use the authored clip name even after a swap, and the clip returned carries its own
    // name. Names without a swap fall through to the authored clip, and unknown ones give null.
    EXPECT_EQ(second.Clip("hurt")->name, "stagger");
    EXPECT_EQ(second.Clip("idle")->name, "idle");
    EXPECT_EQ(second.Clip("missing"), nullptr);
}

TEST_F(AnimatorMachine, UnknownParametersAreWarnedOnceAndIgnored) {
    ScopedLogCapture log;
    animator->SetFloat("Sped", 1);
    animator->SetFloat("Sped", 2);
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
    EXPECT_FALSE(animator->GetBool("Nope"));
    animator->SetFloat("IsDead", 1);  // a Bool
    animator->SetTrigger("Speed");    // a Float
    animator->Play("Flying");
    Frame();
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("IsDead"));
    const auto warnings = log.Sink().Texts(LogLevel::Warning);
    // Seven faulty calls leave five warnings: one each for "Sped" and "Nope", which are used
    // twice, then "IsDead", "Speed" and "Flying". The repeat is recognised by name, so a getter
    // and another getter of a different type share one line.
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_EQ(warnings[0],
              "Animator on \"hero\": controller \"Character\" has no parameter \"Sped\"; the call "
              "is ignored");
    EXPECT_EQ(warnings[2],
              "Animator on \"hero\": parameter \"IsDead\" is a Bool, not a Float; the call is "
              "ignored");

    // Emptied so that the count below covers only the animator without a controller. Its three
    // calls share a single warning, and its state reads as an empty name with length 0.
    log.Sink().Clear();
    auto* bare = world.CreateObject("bare")->AddComponent<Animator>();
    bare->SetBool("IsDead", true);
    bare->SetTrigger("Hurt");
    bare->OverrideClip("_Action", MakeAnimationClip("slash", 1));
    world.Tick(0.1f);
    EXPECT_EQ(bare->CurrentStateName(), "");
    EXPECT_EQ(bare->CurrentStateInfo().length, 0);
    EXPECT_EQ(log.Sink().Texts(LogLevel::Warning).size(), 1u)
        << "one line for a missing controller";
}

// Handles are found once per state machine: a kept one must still reach the values after the
// animator moves to another machine (where the parameter sits elsewhere), and a wrong type or a
// missing name must be ignored with the warning a name gets.
TEST_F(AnimatorMachine, ParametersSetThroughHandlesReachTheStateMachine) {
    AnimatorParameterHandle speed("Speed"), dead("IsDead"), hurt("Hurt"), action("ActionState");
    animator->Set(speed, 2.0f);
    Frame();
    EXPECT_EQ(State(), "Move");
    EXPECT_EQ(animator->GetFloat("Speed"), 2);
    animator->Set(hurt, true);
    Frame();
    EXPECT_EQ(State(), "Hurt");
    EXPECT_FALSE(animator->IsTriggerSet("Hurt")) << "consumed";
    animator->Set(action, 1);
    EXPECT_EQ(animator->GetInteger("ActionState"), 1);

    // Another machine whose parameters stand in another order.
    auto reordered = std::make_shared<AnimatorController>("Reordered");
    reordered->AddParameter("Speed", AnimatorParameterType::Float);
    reordered->AddParameter("IsDead", AnimatorParameterType::Bool);
    reordered->AddState("Idle", MakeAnimationClip("idle", 1, true));
    reordered->AddState("Dead", MakeAnimationClip("dead", 1));
    reordered->AddTransition(
        {.from = "Idle", .to = "Dead", .conditions = {{AnimatorConditionMode::If, "IsDead"}}});
    animator->SetController(reordered);
    animator->Set(dead, true);
    Frame();
    EXPECT_EQ(State(), "Dead");
    EXPECT_EQ(animator->GetFloat("Speed"), 0) << "the bool went to IsDead, not to Speed";

    ScopedLogCapture log;
    animator->Set(speed, true);  // a Float
    animator->Set(hurt, true);   // not in this machine
    animator->Set(hurt, true);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
    const auto warnings = log.Sink().Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "Animator on \"hero\": parameter \"Speed\" is a Float, not a Bool; the call is "
              "ignored");
    EXPECT_EQ(warnings[1],
              "Animator on \"hero\": controller \"Reordered\" has no parameter \"Hurt\"; the "
              "call is ignored");
}

TEST_F(AnimatorMachine, PlayStartsAStateAtAPointOfItsClip) {
    animator->Play("Dead", 0.5f);
    EXPECT_EQ(State(), "Dead");
    // The second argument is a fraction of the clip, not seconds: 0.5 of the 1.2 s clip is 0.6 s.
    EXPECT_NEAR(animator->CurrentStateInfo().time, 0.6f, 1e-5f);
    Frame();
    EXPECT_EQ(State(), "Idle") << "IsDead is false, so Dead is left at the next update";
}

}  // namespace
}  // namespace vantorra::engine
