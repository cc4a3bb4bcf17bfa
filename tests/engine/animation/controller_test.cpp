// Authoring a controller: what is refused (and said why), default states, clip lengths.
#include <gtest/gtest.h>

#include <string>

#include "CharacterController.h"
#include "engine/Log.h"

namespace vantorra::engine {
namespace {

using Mode = AnimatorConditionMode;

TEST(AnimatorAuthoring, FaultyTransitionsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        AnimatorTransition transition;
        // A fragment of the expected warning, so the rest of the message can change without
        // breaking the test.
        const char* reason;
    };
    const Case cases[] = {
        {"unknown source", {.from = "Fly", .to = "Idle", .exitTime = 1.0f}, "no state \"Fly\""},
        {"unknown target", {.from = "Idle", .to = "Fly", .exitTime = 1.0f}, "no state \"Fly\""},
        {"unknown parameter",
         {.from = "Idle", .to = "Move", .conditions = {{Mode::If, "IsFlying"}}},
         "no parameter \"IsFlying\""},
        {"float tested for equality",
         {.from = "Idle", .to = "Move", .conditions = {{Mode::Equals, "Speed", 1}}},
         "\"Speed\" is a Float"},
        {"trigger tested for being clear",
         {.from = "Idle", .to = "Hurt", .conditions = {{Mode::IfNot, "Hurt"}}},
         "\"Hurt\" is a Trigger"},
        {"bool compared",
         {.from = "Idle", .to = "Dead", .conditions = {{Mode::Greater, "IsDead"}}},
         "\"IsDead\" is a Bool"},
        {"nothing to wait for", {.from = "Idle", .to = "Move"}, "neither a condition nor an exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new controller, so one that was wrongly accepted cannot disturb the
        // cases after it.
        auto controller = testing::MakeCharacterController();
        const size_t before = controller->Transitions().size();
        // The capture starts after the controller is built, so the count of warnings belongs to
        // the refused call alone.
        ScopedLogCapture log;
        EXPECT_FALSE(controller->AddTransition(c.transition));
        // A refusal has to leave the list of transitions as it was, besides returning false.
        EXPECT_EQ(controller->Transitions().size(), before);
        const auto warnings = log.Sink().Texts(LogLevel::Warning);
        // Fatal, because the next check reads the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

TEST(AnimatorAuthoring, DuplicatesAreRefusedAndTheFirstStateStartsUnlessToldOtherwise) {
    ScopedLogCapture log;
    AnimatorController controller("Door");
    // -1 stands for no default while there are no states; after that it is an index in the order
    // of adding.
    EXPECT_EQ(controller.DefaultState(), -1);
    EXPECT_TRUE(controller.AddState("Closed", MakeAnimationClip("closed", 1)));
    // A null clip is accepted: the state exists, can be made the default and gives no warning.
    EXPECT_TRUE(controller.AddState("Open", nullptr));
    EXPECT_FALSE(controller.AddState("Open", nullptr));
    // States and parameters have separate names, so "Open" can be both. A second parameter of that
    // name is refused even with another type.
    EXPECT_TRUE(controller.AddParameter("Open", AnimatorParameterType::Bool, 1));
    EXPECT_FALSE(controller.AddParameter("Open", AnimatorParameterType::Float));
    EXPECT_EQ(controller.DefaultState(), 0);
    EXPECT_TRUE(controller.SetDefaultState("Open"));
    // An unknown name leaves the earlier choice in place, so the default stays at index 1.
    EXPECT_FALSE(controller.SetDefaultState("Ajar"));
    EXPECT_EQ(controller.DefaultState(), 1);
    // One warning per refusal: the duplicate state, the duplicate parameter and the unknown
    // default.
    EXPECT_EQ(log.Sink().Texts(LogLevel::Warning).size(), 3u);
    EXPECT_FLOAT_EQ(controller.ClipLength("closed"), 1);
    EXPECT_EQ(controller.ClipLength("open"), 0) << "a state without a clip has none";
}

}  // namespace
}  // namespace vantorra::engine
